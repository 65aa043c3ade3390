#pragma once
// The widget kit's former name, kept for changes written before it moved below the game;
// new code includes foundation/widgets/WidgetKit.h and names WidgetKit.
#include "foundation/widgets/WidgetKit.h"

namespace StandInUi = WidgetKit;
