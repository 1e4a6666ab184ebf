#pragma once
#include "tavrin/analytics/ProviderSender.h"

namespace tavrin::analytics::tapjoy {

// Marks the Tapjoy sender.
class ITapjoySender : public ProviderSender {};

}  // namespace tavrin::analytics::tapjoy
