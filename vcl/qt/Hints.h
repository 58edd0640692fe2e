#pragma once
// The application-wide hint machinery: the hint over a control after the
// pointer rests on it, hidden again after a while or on input.

namespace vcl::qt {

// Switches hints on or off for the whole application.
void SetHintsEnabled(bool on);

} // namespace vcl::qt
