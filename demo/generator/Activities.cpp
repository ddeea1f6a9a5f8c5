#include "Activities.h"

#include "Scenes.h"

namespace demo {

const std::vector<Activity>& Activities() {
  static const Picture kDone{"Klart!", DrawDone};
  static const std::vector<Activity> kActivities{
      {"Anna",
       {{"Blöt händerna", DrawWetHands},
        {"Ta tvål", DrawTakeSoap},
        {"Gnugga", DrawRubHands},
        {"Skölj", DrawRinseHands},
        {"Torka", DrawDryHands}},
       kDone},
      {"Märta",
       {{"Tandkräm", DrawPasteOnBrush},
        {"Borsta", DrawBrushTeeth},
        {"Spotta ut", DrawSpitOut},
        {"Skölj munnen", DrawRinseMouth}},
       kDone},
      {"Olle",
       {{"Ta en tallrik", DrawTakePlate},
        {"Ta bröd", DrawTakeBread},
        {"Bre på\nsmör", DrawSpreadButter},
        {"Lägg på\nost", DrawAddCheese},
        {"Smaklig\nmåltid!", DrawEnjoyMeal}},
       kDone},
  };
  return kActivities;
}

}  // namespace demo
