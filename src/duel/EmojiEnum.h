#pragma once
// The eight emoji of the duels, in the picker's and the sprite rows' order ("emoji/<index>").
enum class EmojiEnum { Angry = 0, Fear = 1, GG = 2, Laugh = 3, Look = 4, Praise = 5, Cool = 6, Helpless = 7 };

inline constexpr int kEmojiCount = 8;
