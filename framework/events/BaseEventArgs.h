#pragma once

#include "framework/pool/ReferencePool.h"

namespace framework {

// Arguments of an event: a pooled record whose Id() names the event it belongs to. Once fired, an
// instance belongs to the channel, which returns it to the ReferencePool after dispatch.
class BaseEventArgs : public IReference {
public:
    virtual int Id() const = 0;
};

}  // namespace framework
