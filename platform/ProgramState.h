#pragma once
// The state of the running program in one object. Each subsystem keeps its records (the
// album, the settings, the plug-in registry, the help file, the tracked keys, ...) as a
// part of it. A part keeps its address for the whole run, so the names the code uses
// (Album, AppSettings, Plugins, ...) are plain references into this one object.
//
// A test gives itself a fresh state with ScopedProgramState, the way it takes a virtual
// clock with ScopedVirtualClock: every part starts from its defaults and the state that
// was there before comes back when the scope ends, so no test sees what another left.
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>
#include <vector>

namespace gb {

class ProgramState {
public:
    // The program's state: made on first use, which is while the program starts, and
    // kept until the process ends (references into it stay valid in exit handlers).
    static ProgramState& Instance();

    // The part of type Part, made from its defaults the first time it is asked for.
    template <class Part> Part& Of() {
        std::lock_guard lock(mutex_);
        for (Slot& s : slots_)
            if (s.type == std::type_index(typeid(Part))) return static_cast<Holder<Part>&>(*s.part).value;
        slots_.push_back({std::type_index(typeid(Part)), std::make_unique<Holder<Part>>()});
        return static_cast<Holder<Part>&>(*slots_.back().part).value;
    }

    // State kept outside the parts (work queued for worker threads, a device's open
    // document) registers how it goes back to its start: a fresh state runs `reset`
    // when it begins and when it ends.
    void WhenFresh(std::function<void()> reset) {
        std::lock_guard lock(mutex_);
        resets_.push_back(std::move(reset));
    }

private:
    friend class ScopedProgramState;
    void RunResets();

    struct PartBase {
        virtual ~PartBase() = default;
        virtual std::unique_ptr<PartBase> Fresh() const = 0;
        virtual void SwapWith(PartBase& other) = 0;
    };
    template <class Part> struct Holder final : PartBase {
        Part value{};
        std::unique_ptr<PartBase> Fresh() const override { return std::make_unique<Holder>(); }
        void SwapWith(PartBase& other) override {
            using std::swap;
            swap(value, static_cast<Holder&>(other).value);
        }
    };
    struct Slot {
        std::type_index type;
        std::unique_ptr<PartBase> part;
    };

    ProgramState() = default;
    std::mutex mutex_;
    std::vector<Slot> slots_;
    std::vector<std::function<void()>> resets_;
};

// The part of type Part of the program's state.
template <class Part> Part& ProgramPart() { return ProgramState::Instance().Of<Part>(); }

// Every part of the program's state starts from its defaults for the lifetime of this
// object; afterwards each part holds again what it held before.
class ScopedProgramState {
public:
    ScopedProgramState();
    ~ScopedProgramState();
    ScopedProgramState(const ScopedProgramState&) = delete;
    ScopedProgramState& operator=(const ScopedProgramState&) = delete;

private:
    // The parts that existed when the scope began, with what they held then.
    std::vector<std::pair<ProgramState::PartBase*, std::unique_ptr<ProgramState::PartBase>>> saved_;
};

} // namespace gb
