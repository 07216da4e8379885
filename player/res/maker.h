#pragma once
// Who made the player, as the about box shows it. The addresses are on the reserved .example
// domain, so that nothing real is ever contacted.

constexpr char kMakerName[] = "Ida Hollow";
constexpr char kMakerSite[] = "http://hollow.example";
constexpr char kMakerEmail[] = "ida@hollow.example";
