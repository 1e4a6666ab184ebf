#include "support/ModelKit.h"
