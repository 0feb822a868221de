#include "helpu.h"
