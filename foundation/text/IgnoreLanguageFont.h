#pragma once

#include "engine/Object.h"

// Marks a text that keeps its own font whatever the language.
class IgnoreLanguageFont : public engine::Component {};
