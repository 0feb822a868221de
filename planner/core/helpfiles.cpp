#include "helpfiles.h"
