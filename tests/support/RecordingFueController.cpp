#include "support/RecordingFueController.h"
