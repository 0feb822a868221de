#include "framehelpu.h"
