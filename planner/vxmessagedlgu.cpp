#include "vxmessagedlgu.h"
