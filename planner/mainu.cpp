#include "mainu.h"
