#include "support/RecordingEffectsManager.h"
