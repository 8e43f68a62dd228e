/*
 * Builds the usable station objects. A shared base sets the mesh, marks the object interactive and
 * keeps one texture name that its Render draws with. Each station type only picks its type number,
 * mesh and texture, and a few read their extradata record after loading. Cards keep their own mesh
 * and draw from the "Cards.1" texture.
 */
#include "game/world/objects/Stations.h"

#include <utility>

#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "game/world/objects/ObjectSupport.h"

StationObject::StationObject(int32_t objectType, EngineContext* engine, const char* mesh, std::string texture)
    : GameObject(objectType, engine), texture_(std::move(texture)) {
  SetMesh(mesh);
  interactive = 1;
}

void StationObject::Render(IRenderer& renderer) { DrawMesh(renderer, texture_); }

// ---------------------------------------------------------------- Card

Card::Card(EngineContext* engine) : GameObject(kObjectCard, engine) {
  SetMesh("Card");
  interactive = 1;
  objects::FacePlusX(*this);
}

void Card::OnLoaded(World& world) {
  const Extradata& record = world.GetExtradata(extradataId);
  card.type = record.param1;
  card.code = record.text;
  // Every card type but cash keeps CardInfo's default value.
  if (card.type == kCardCash) card.value = record.param2;
}

void Card::Render(IRenderer& renderer) {
  objects::DrawNamedMesh(Engine(), renderer, "Cards.1", card.type == kCardKey ? "Card.2" : "Card");
}

// ---------------------------------------------------------------- the stations

ATM::ATM(EngineContext* engine) : StationObject(kObjectATM, engine, "ATM", "Shop") {}

Terminal::Terminal(EngineContext* engine) : StationObject(kObjectTerminal, engine, "Terminal", "Shop") {
  objects::FacePlusX(*this);
}

void Terminal::OnLoaded(World& world) {
  // Any param 2 other than 1 keeps the "Terminal" mesh set by the base constructor.
  if (world.GetExtradata(extradataId).param2 == 1) SetMesh("Terminal.Table");
}

Diary::Diary(EngineContext* engine) : StationObject(kObjectDiary, engine, "Diary", "") {}

Disc::Disc(EngineContext* engine) : StationObject(kObjectDisc, engine, "Disc", "") {}

Shop::Shop(EngineContext* engine) : StationObject(kObjectShop, engine, "Shop", "Shop") {}

HealthStation::HealthStation(EngineContext* engine)
    : StationObject(kObjectHealthStation, engine, "HealthStation", "HealthStation") {
  // The only station here that sets its own interaction range.
  interactionRange = 0.4f;
}
