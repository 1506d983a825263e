#pragma once
// The five pages of the home screen; also the boxed payload of "Msg_HomeShowPage".
enum class HomePageEnum { Inbox = 0, Equip = 1, Match = 2, Shop = 3, Rank = 4 };
