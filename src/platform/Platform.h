#pragma once
// Everything the program reaches outside itself, in one place: the real services here, the
// scripted ones for tests and benchmarks in tests/support.
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/ModalRunner.h"
#include "platform/Paths.h"
#include "platform/ProcessRunner.h"
#include "platform/Prompter.h"
#include "platform/Registry.h"

#include <memory>

namespace zorvik {

struct Platform {
    ProgramFolder folder;
    Prompter* prompter = nullptr;
    ModalRunner* modal = nullptr;
    Clock* clock = nullptr;
    Registry* registry = nullptr;
    ProcessRunner* process = nullptr;
    InputLanguage* input = nullptr;
    Shell* shell = nullptr;
    Volumes* volumes = nullptr;
    FileDialogs* files = nullptr;
};

// The services of this machine.
class RealPlatform {
public:
    explicit RealPlatform(ProgramFolder folder);
    Platform& platform() { return p_; }

private:
    QtPrompter prompter_;
    QtModalRunner modal_;
    SystemClock clock_;
    std::unique_ptr<FileRegistry> registry_;
    QtProcessRunner process_;
    RememberedInputLanguage input_;
    DesktopShell shell_;
    RealVolumes volumes_;
    QtFileDialogs files_;
    Platform p_;
};

}  // namespace zorvik
