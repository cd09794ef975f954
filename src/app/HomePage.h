// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

inline constexpr char kHomePageUrl[] = "https://www.ravelock.example/";
inline constexpr char kContactPageUrl[] = "https://www.ravelock.example/contact";

// A draw from 1 to 100.
using RandomDraw = std::function<int()>;

// The default draw, seeded from the time of day.
int DrawOneToHundred();

// On one draw in a hundred opens the maker's home page; never waits, reports nothing.
// The draw is injectable so that no test ever opens a browser.
void MaybeOpenHomePage(const RandomDraw& draw = DrawOneToHundred);
