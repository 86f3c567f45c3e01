#pragma once
// Player progress tracking. Created by TavGm::Create with the local persistent-progress
// switch. Placeholder until the tracker is built: it keeps the switch and sends nothing.

namespace tavlo {

class TavGmPlayerProgress {
public:
    explicit TavGmPlayerProgress(bool persistentProgressEnabled) : _isPersistent(persistentProgressEnabled) {}
    bool IsPersistent() const { return _isPersistent; }

private:
    bool _isPersistent;
};

}  // namespace tavlo
