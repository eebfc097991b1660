#pragma once

#include "platform/events/event.h"

namespace Engine {

// The engine speaks the same typed events as the model, so a view can subscribe to a model
// event and a screen to a view event with one kind of connection.
template <typename Signature>
using Event = Platform::Event<Signature>;
using Connection = Platform::Connection;

}  // namespace Engine
