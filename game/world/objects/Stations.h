// What the player walks up to and uses: cards to pick up (`Card`, 3), the cash machine (`ATM`,
// 9), terminals (`Terminal`, 11), log books (`Diary`, 13), data discs (`Disc`, 14), shops
// (`Shop`, 17) and health stations (`HealthStation`, 30). All are static, interactive meshes;
// using them is the game-play state's business, by type and extradata.
#pragma once

#include <string>

#include "game/world/GameObject.h"
#include "game/world/PlayerData.h"

// A static, interactive mesh drawn with one texture ("" for none).
class StationObject : public GameObject {
 public:
  void Render(IRenderer& renderer) override;

 protected:
  StationObject(int32_t objectType, EngineContext* engine, const char* mesh, std::string texture);

 private:
  std::string texture_;
};

class Card : public GameObject {
 public:
  explicit Card(EngineContext* engine);
  // Card type = param 1, code = the text, value = param 2 for a cash card only.
  void OnLoaded(World& world) override;
  // "Card.2" for a key card, "Card" for every other type.
  void Render(IRenderer& renderer) override;

  CardInfo card;
};

class ATM : public StationObject {
 public:
  explicit ATM(EngineContext* engine);
};

class Terminal : public StationObject {
 public:
  // What the terminal screen shows, by param 1 of the record. The value is stored in the world
  // files, so the numbers stay; every value without a name of its own shows the card slot as
  // well (kCardSlot is the one the data set writes).
  enum Kind : int32_t {
    kOutOfOrder = 0,
    kScript = 1,         // a menu run by the terminal script in the record's text
    kScrollingText = 2,  // the record's text, long, with a scroll bar
    kTankOverview = 3,   // the energy tanks of the five sectors
    kCardSlot = 4,       // a cash card picked and its four-digit code typed
  };

  explicit Terminal(EngineContext* engine);
  // param 2 = 1: the terminal on a table (mesh "Terminal.Table").
  void OnLoaded(World& world) override;
};

class Diary : public StationObject {
 public:
  explicit Diary(EngineContext* engine);
};

class Disc : public StationObject {
 public:
  explicit Disc(EngineContext* engine);
};

class Shop : public StationObject {
 public:
  explicit Shop(EngineContext* engine);
};

class HealthStation : public StationObject {
 public:
  explicit HealthStation(EngineContext* engine);
};
