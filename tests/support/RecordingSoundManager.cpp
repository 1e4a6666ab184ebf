#include "support/RecordingSoundManager.h"
