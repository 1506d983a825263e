#pragma once
// The login gate of the lobby: what a button that needs the server shows while the player is not logged in,
// the two-button tip "Lose connection,please login!" whose Login button sends "Msg_ReLogin" and whose
// Cancel button only closes it. The windows differ in which side the Login button takes.
#include <functional>
#include <string>

namespace LoginTip {

enum class LoginSide { Left, Right };

void Show(LoginSide login = LoginSide::Left);

}  // namespace LoginTip
