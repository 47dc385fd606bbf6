#pragma once

#include <string>
#include <vector>

#include "framework/events/BaseEventArgs.h"
#include "framework/pool/ReferencePool.h"

namespace framework::testing {

// Arguments of two test events, pooled like every event's.
template <int kId>
struct NumberedArgs final : BaseEventArgs {
    int payload = 0;
    static NumberedArgs* Create(int value) {
        auto* e = ReferencePool::Acquire<NumberedArgs>();
        e->payload = value;
        return e;
    }
    int Id() const override { return kId; }
    void Clear() override { payload = 0; }
};

using PingArgs = NumberedArgs<5>;
using PongArgs = NumberedArgs<6>;

// Writes what it was called with into a shared log.
struct Listener {
    std::string tag;
    std::vector<std::string>* log;

    void OnEvent(void* /*sender*/, BaseEventArgs& e) { log->push_back(tag + ":" + std::to_string(e.Id())); }
    void OnPing(void* /*sender*/, PingArgs& e) { log->push_back(tag + ":ping" + std::to_string(e.payload)); }
    void OnOther(void* /*sender*/, BaseEventArgs& /*e*/) { log->push_back(tag + ":other"); }
};

}  // namespace framework::testing
