#include "ProgramState.h"

namespace gb {

ProgramState& ProgramState::Instance() {
    // Never destroyed: parts are reached through references that outlive main.
    static ProgramState* state = new ProgramState;
    return *state;
}

void ProgramState::RunResets() {
    std::vector<std::function<void()>> resets;
    {
        std::lock_guard lock(mutex_);
        resets = resets_;
    }
    for (const std::function<void()>& reset : resets) reset();
}

ScopedProgramState::ScopedProgramState() {
    ProgramState& state = ProgramState::Instance();
    state.RunResets();
    std::lock_guard lock(state.mutex_);
    for (ProgramState::Slot& s : state.slots_) {
        std::unique_ptr<ProgramState::PartBase> kept = s.part->Fresh();
        s.part->SwapWith(*kept);
        saved_.emplace_back(s.part.get(), std::move(kept));
    }
}

ScopedProgramState::~ScopedProgramState() {
    ProgramState& state = ProgramState::Instance();
    state.RunResets();
    // What the scope made is let go of after the lock: a part's end may ask for parts.
    std::vector<std::unique_ptr<ProgramState::PartBase>> ended;
    std::lock_guard lock(state.mutex_);
    for (ProgramState::Slot& s : state.slots_) {
        bool restored = false;
        for (auto& [part, kept] : saved_)
            if (part == s.part.get()) {
                part->SwapWith(*kept);
                restored = true;
            }
        // A part first asked for inside the scope goes back to its defaults.
        if (!restored) {
            std::unique_ptr<ProgramState::PartBase> fresh = s.part->Fresh();
            s.part->SwapWith(*fresh);
            ended.push_back(std::move(fresh));
        }
    }
}

} // namespace gb
