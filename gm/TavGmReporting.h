#pragma once
// Attribute reporting (payments, attribution, push token, A/B attributes, advertising id)
// and the session reporter it owns. Created first by TavGm::Create.
// Placeholder until the reporters are built: it has no operations yet and sends nothing.

namespace tavlo {

class TavGmReporting {
public:
    TavGmReporting() = default;
};

}  // namespace tavlo
