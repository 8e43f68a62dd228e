// Interactions of the game-play state: the rule tables (contacts, damage, trigger texts,
// volumes, spark poses, messages), doors and cards, triggers and their world change, rams,
// shots and damage, the tick's explosion sounds, positional and ambient sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "engine/graphics/XMesh.h"
#include "game/play/GSGame.h"
#include "game/play/PlayRules.h"
#include "game/world/ObjectFactory.h"
#include "game/world/objects/Mechanics.h"
#include "game/world/objects/Player.h"
#include "game/world/objects/Scenery.h"
#include "game/world/objects/Shots.h"
#include "tests/play/PlayFixture.h"
#include "tests/support/BoxMesh.h"
#include "tests/support/LogCapture.h"

namespace {

using play::ContactEffect;
using playtest::PlayFixture;

using fakes::BoxMesh;

// ---------------------------------------------------------------- rule tables

TEST(PlayRulesTest, TriggerTextBecomesAnAction) {
  // Each case pairs a trigger text with the full key-value map that ParseTriggerText must yield
  // for it.
  struct Case {
    const char* text;
    std::map<std::string, std::string> expected;
  };
  const Case cases[] = {
      {"Action=ChangeWorld\nWorld=room\nTargetX=3\nTargetY=4",
       {{"Action", "ChangeWorld"}, {"World", "room"}, {"TargetX", "3"}, {"TargetY", "4"}}},
      // Carriage returns trimmed from the value only; the key stands as written.
      {"Action=ChangeWorld\r\n World =\rX\r\r\n", {{"Action", "ChangeWorld"}, {" World ", "X"}}},
      // Lines without '=' are skipped; the first '=' splits; a later key wins.
      {"no equals\nA=1\nB=x=y\nA=2", {{"A", "2"}, {"B", "x=y"}}},
      {"", {}},
      {"=value", {{"", "value"}}},
  };
  for (const Case& c : cases) {
    // The ParamMap is copied into a std::map, so the comparison goes by sorted key whatever order
    // ParamMap iterates in.
    const ParamMap action = play::ParseTriggerText(c.text);
    const std::map<std::string, std::string> got(action.begin(), action.end());
    // Streaming the text names the failing case in the test output.
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

// ContactEffectOf is directional. (player, door) is a key contact while (door, player) does
// nothing, so both orders are listed where they differ.
TEST(PlayRulesTest, ContactTable) {
  struct Case {
    int32_t a, b;
    ContactEffect effect;
  };
  const Case cases[] = {
      {kObjectPlayer, kObjectDoor, ContactEffect::kDoorKey},
      {kObjectDoor, kObjectPlayer, ContactEffect::kNone},
      {kObjectPlayer, kObjectTrigger, ContactEffect::kTrigger},
      {kObjectPlayerShip, kObjectTrigger, ContactEffect::kTrigger},
      {kObjectPlayerShip, kObjectGuardian, ContactEffect::kRam},
      {kObjectPlayerShip, kObjectFighter, ContactEffect::kRam},
      {kObjectPlayerShip, kObjectDoor, ContactEffect::kNone},
      {kObjectPlayerShot, kObjectDoor, ContactEffect::kFixedImpact},
      {kObjectPlayerShot, kObjectGate, ContactEffect::kFixedImpact},
      {kObjectPlayerShot, kObjectTerminal, ContactEffect::kFixedImpact},
      {kObjectPlayerShot, kObjectTurret, ContactEffect::kActorImpact},
      {kObjectPlayerShot, kObjectEnemyBase, ContactEffect::kActorImpact},
      {kObjectPlayerShot, kObjectPlayer, ContactEffect::kNone},
      {kObjectEnemyShot, kObjectGate, ContactEffect::kNone},
      {kObjectEnemyShot, kObjectATM, ContactEffect::kFixedImpact},
      {kObjectEnemyShot, kObjectPlayer, ContactEffect::kActorImpact},
      {kObjectEnemyShot, kObjectPlayerShip, ContactEffect::kActorImpact},
      {kObjectEnemyShot, kObjectLaserBot, ContactEffect::kNone},
      {kObjectTrigger, kObjectPlayer, ContactEffect::kNone},
  };
  // The spot checks come first so a failure names a familiar pair before the exhaustive sweep
  // below reports the same fault many times.
  for (const Case& c : cases) EXPECT_EQ(play::ContactEffectOf(c.a, c.b), c.effect) << c.a << " " << c.b;

  // The whole table: (a, b) -> effect; every pair it does not name does nothing.
  using E = ContactEffect;
  // Every pair that has an effect is listed here, so the sweep can require kNone for all the rest.
  const std::map<std::pair<int32_t, int32_t>, ContactEffect> table = {
      {{kObjectPlayer, kObjectDoor}, E::kDoorKey},
      {{kObjectPlayer, kObjectTrigger}, E::kTrigger},
      {{kObjectPlayerShip, kObjectTrigger}, E::kTrigger},
      {{kObjectPlayerShip, kObjectGuardian}, E::kRam},
      {{kObjectPlayerShip, kObjectFighter}, E::kRam},
      {{kObjectPlayerShot, kObjectDoor}, E::kFixedImpact},
      {{kObjectPlayerShot, kObjectGate}, E::kFixedImpact},
      {{kObjectPlayerShot, kObjectATM}, E::kFixedImpact},
      {{kObjectPlayerShot, kObjectDeco}, E::kFixedImpact},
      {{kObjectPlayerShot, kObjectTerminal}, E::kFixedImpact},
      {{kObjectPlayerShot, kObjectGuardian}, E::kActorImpact},
      {{kObjectPlayerShot, kObjectTurret}, E::kActorImpact},
      {{kObjectPlayerShot, kObjectCeilingTurret}, E::kActorImpact},
      {{kObjectPlayerShot, kObjectFighter}, E::kActorImpact},
      {{kObjectPlayerShot, kObjectLaserBot}, E::kActorImpact},
      {{kObjectPlayerShot, kObjectEnemyBase}, E::kActorImpact},
      {{kObjectEnemyShot, kObjectDoor}, E::kFixedImpact},
      {{kObjectEnemyShot, kObjectATM}, E::kFixedImpact},
      {{kObjectEnemyShot, kObjectDeco}, E::kFixedImpact},
      {{kObjectEnemyShot, kObjectTerminal}, E::kFixedImpact},
      {{kObjectEnemyShot, kObjectPlayer}, E::kActorImpact},
      {{kObjectEnemyShot, kObjectPlayerShip}, E::kActorImpact},
      {{kObjectEnemyShot, kObjectGuardian}, E::kActorImpact},
      {{kObjectEnemyShot, kObjectTurret}, E::kActorImpact},
      {{kObjectEnemyShot, kObjectCeilingTurret}, E::kActorImpact},
      {{kObjectEnemyShot, kObjectEnemyBase}, E::kActorImpact},
  };
  // Both ids run from -1 to 32, which is 34 × 34 = 1156 pairs. Any pair outside the table, a
  // negative id included, must map to kNone.
  for (int32_t a = -1; a <= 32; ++a)
    for (int32_t b = -1; b <= 32; ++b) {
      const auto it = table.find({a, b});
      EXPECT_EQ(play::ContactEffectOf(a, b), it == table.end() ? E::kNone : it->second) << a << " " << b;
    }
}

// HitDamages answers whether a hitter's contact takes health from a target. It is checked, like
// the contact table, by spot cases and then an exhaustive sweep.
TEST(PlayRulesTest, DamageTable) {
  struct Case {
    int32_t hitter, target;
    bool damages;
  };
  const Case cases[] = {
      {kObjectGuardian, kObjectPlayerShip, true},   {kObjectFighter, kObjectPlayer, true},
      {kObjectFighter, kObjectTurret, false},       {kObjectPlayerShot, kObjectGuardian, true},
      {kObjectPlayerShot, kObjectLaserBot, true},   {kObjectPlayerShot, kObjectDoor, false},
      {kObjectPlayerShot, kObjectPlayerShip, false}, {kObjectEnemyShot, kObjectPlayer, true},
      {kObjectEnemyShot, kObjectCeilingTurret, true}, {kObjectEnemyShot, kObjectLaserBot, false},
      {kObjectEnemyShot, kObjectDeco, false},       {kObjectDoor, kObjectPlayer, false},
  };
  // Listed cases show the asymmetries: an enemy shot harms a ceiling turret but not a laser bot,
  // and a player shot never harms the player's own ship.
  for (const Case& c : cases) EXPECT_EQ(play::HitDamages(c.hitter, c.target), c.damages) << c.hitter << " " << c.target;
  // The whole table: hitter -> the types it damages; any other hit takes no health.
  const std::set<int32_t> rammed = {kObjectPlayer, kObjectPlayerShip};
  const std::map<int32_t, std::set<int32_t>> table = {
      {kObjectGuardian, rammed},
      {kObjectFighter, rammed},
      {kObjectPlayerShot,
       {kObjectGuardian, kObjectTurret, kObjectCeilingTurret, kObjectFighter, kObjectLaserBot, kObjectEnemyBase}},
      {kObjectEnemyShot,
       {kObjectPlayer, kObjectPlayerShip, kObjectGuardian, kObjectTurret, kObjectEnemyBase, kObjectCeilingTurret}},
  };
  // The sweep covers the same -1..32 range as the contact table, so unknown hitters must damage
  // nothing.
  for (int32_t hitter = -1; hitter <= 32; ++hitter)
    for (int32_t target = -1; target <= 32; ++target) {
      // The count on the outer map is tested first, so at() is reached only for hitters the table
      // holds and never throws.
      const bool damages = table.count(hitter) == 1 && table.at(hitter).count(target) == 1;
      EXPECT_EQ(play::HitDamages(hitter, target), damages) << hitter << " " << target;
    }
  // NonNegative clamps below zero and passes other values unchanged.
  EXPECT_EQ(play::NonNegative(-5), 0);
  EXPECT_EQ(play::NonNegative(7), 7);
}

// Distance maps to a volume from 100 at zero down to silence (nullopt) at 25 and beyond. For
// example, 10 gives 60 = 100 · (1 − 10/25). The last audible distance still yields 1, not 0, and a
// NaN distance is treated as unheard.
TEST(PlayRulesTest, PositionalVolumes) {
  EXPECT_EQ(play::PositionalVolume(0.0f), 100);
  EXPECT_EQ(play::PositionalVolume(24.9f), 1);
  EXPECT_EQ(play::PositionalVolume(25.0f), std::nullopt);
  EXPECT_EQ(play::PositionalVolume(NAN), std::nullopt);
  EXPECT_EQ(play::PositionalVolume(10.0f), 60);
}

// Emitters are grouped by name. Far, at exactly 10, is dropped from the map entirely, while Drip,
// just inside, stays with volume 0: a name missing from Volumes means unheard, not quiet.
TEST(PlayRulesTest, AmbientVolumeIsTheAverageOfTheEmitters) {
  play::AmbientMix mix;
  mix.Add("Hum", 2.0f);
  mix.Add("Hum", 8.0f);
  mix.Add("Far", 10.0f);   // at the edge: silent
  mix.Add("Drip", 9.95f);  // heard, but a fraction of a step: its volume truncates to 0
  const auto volumes = mix.Volumes();
  // The expectations fit a linear scale reaching zero at 10. Hum's emitters at 2 and 8 would give
  // 80 and 20, averaging 50.
  EXPECT_EQ(volumes, (std::map<std::string, int32_t>{{"Drip", 0}, {"Hum", 50}}));
}

// The ordinary up vector is (hit + normal) × hit. Each case makes that cross product vanish,
// either because the hit is at the origin, because it lies on the normal's line, or because the
// normal is zero, and SparkPose must still produce a usable pose.
TEST(PlayRulesTest, SparkPoseNeverHasAZeroUpVector) {
  struct Case {
    Vec3 hit, normal;
  };
  const Case cases[] = {
      {Vec3(0, 0, 0), Vec3(0, 0, 1)},  // at the origin: (H + N) x H vanishes
      {Vec3(0, 0, 3), Vec3(0, 0, 1)},  // along the normal's line through the origin
      {Vec3(2, 3, 1), Vec3(0, 0, 0)},  // no normal at all
      {Vec3(0, 0, 0), Vec3(0, 0, 0)},
      {Vec3(0, 0, 0), Vec3(1, 0, 0)},
      {Vec3(4, 1, 0), Vec3(0, 1, 0)},  // the ordinary case
  };
  // The pose must be nondegenerate in three ways: up is nonzero, target differs from hit, and the
  // view direction is not parallel to up.
  for (const Case& c : cases) {
    Vec3 target, up;
    play::SparkPose(c.hit, c.normal, target, up);
    EXPECT_GT(up.LengthSquared(), 0.0f);
    EXPECT_GT((target - c.hit).LengthSquared(), 0.0f);
    // The squared length of the cross of two unit vectors is sin² of their angle. Above 0.01 means
    // the angle's sine exceeds 0.1, roughly 5.7 degrees.
    EXPECT_GT((target - c.hit).Normalized().Cross(up.Normalized()).LengthSquared(), 0.01f);
  }
  // The ordinary case keeps the rule's up vector.
  Vec3 target, up;
  // Here hit + normal = (4,2,0). The cross product (4,2,0) × (4,1,0) = (0, 0, 4·1 − 2·4) =
  // (0,0,−4), which is nonzero, so the rule's value must be kept untouched.
  play::SparkPose(Vec3(4, 1, 0), Vec3(0, 1, 0), target, up);
  EXPECT_EQ(up, Vec3(4, 2, 0).Cross(Vec3(4, 1, 0)));
}

// SplitPlaceTarget splits "world,height" at the comma, giving height 0 when there is no comma. A
// leading comma yields an empty world name.
TEST(PlayRulesTest, PlaceTargetsAndMessages) {
  EXPECT_EQ(play::SplitPlaceTarget("ROOM").world, "ROOM");
  EXPECT_EQ(play::SplitPlaceTarget("ROOM").height, 0.0f);
  EXPECT_EQ(play::SplitPlaceTarget("ROOM,2.5").world, "ROOM");
  EXPECT_EQ(play::SplitPlaceTarget("ROOM,2.5").height, 2.5f);
  EXPECT_EQ(play::SplitPlaceTarget(",3").world, "");
  // A non-numeric code such as "SwitchA" gives the generic locked message, while "12" names the
  // keycard. An empty code takes the keycard path, which leaves a double space.
  EXPECT_EQ(play::LockedDoorMessage("SwitchA"), "Door is locked");
  EXPECT_EQ(play::LockedDoorMessage("12"), "Keycard 12 required");
  EXPECT_EQ(play::LockedDoorMessage(""), "Keycard  required");
  // Card kinds 0, 1 and 3 have names. An unknown kind such as 9 yields an empty message.
  EXPECT_EQ(play::CardCollectedMessage(0, "7"), "Keycard 7 collected");
  EXPECT_EQ(play::CardCollectedMessage(1, "7"), "Cashcard 7 collected");
  EXPECT_EQ(play::CardCollectedMessage(3, "7"), "Codecard 7 collected");
  EXPECT_EQ(play::CardCollectedMessage(9, "7"), "");
}

// ---------------------------------------------------------------- in the running game

class InteractTest : public PlayFixture {
 protected:
  // Samples are registered by name before StartNewGame. The recorded sound calls are then cleared
  // so each test sees only calls made after setup.
  void SetUp() override {
    PlayFixture::SetUp();
    engine.sounds["Door.Open"] = FakeSample(1);
    engine.sounds["Explosion.Small"] = FakeSample(2);
    engine.sounds["Explosion.Big.1"] = FakeSample(3);
    // Both big-explosion names share one sample, so either choice plays the same recorded handle.
    engine.sounds["Explosion.Big.2"] = FakeSample(3);
    engine.sounds["ShipExplode"] = FakeSample(4);
    engine.sounds["Hum"] = FakeSample(5);
    StartNewGame();
    engine.recordingSound.calls.clear();
  }

  // The pointer is built from n only to tell samples apart. The ambient test turns FakeSample(5)
  // back into an integer to match the channel handle the fake sound system reports.
  static SoundSample* FakeSample(intptr_t n) { return reinterpret_cast<SoundSample*>(n * 16); }

  // Counts recorded calls that begin with the prefix. "PlayEx(" counts every play, while a longer
  // prefix narrows the count.
  size_t SoundCalls(const std::string& prefix) const {
    size_t n = 0;
    for (const std::string& call : engine.recordingSound.calls)
      if (call.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
  }

  // dynamic_cast yields nullptr if the found object is not a Door, which the tests assert against.
  Door* FirstDoor() { return dynamic_cast<Door*>(Find(kObjectDoor, 0)); }

  // The object is positioned before AddObject takes ownership. The returned pointer is the one the
  // world now holds.
  GameObject* AddToWorld(int32_t type, const Vec3& position) {
    std::unique_ptr<GameObject> object = CreateObject(type, &engine);
    object->SetPosition(position);
    return game->Scene().world.AddObject(std::move(object));
  }
};

// A door whose code matches a card the player holds opens on contact. It is recorded under the
// current world's opened set and plays its sound once, however many contacts follow.
TEST_F(InteractTest, DoorWithTheCardOpensAndSoundsOnceHoweverOftenItIsTouched) {
  Door* door = FirstDoor();
  ASSERT_NE(door, nullptr);
  // Only the card's code has to match the door; the card is of the cash kind here.
  game->Scene().playerData.cards[playtest::kCardCode] = CardInfo{kCardCash, playtest::kCardCode, 0};  // any kind will do
  GameObject* player = game->Scene().playerData.player;
  // A walk pressed against the door reports the contact on every blocked step.
  for (int step = 0; step < 3; ++step) game->Interactions().OnContact(player, door);
  // Either flag passes, because the door may still be mid-animation after the contacts.
  EXPECT_TRUE(door->opening || door->open);
  // The fixture's starting world is named WORLD, and opened doors are keyed by world name and
  // object id.
  EXPECT_EQ(game->Scene().playerData.opened["WORLD"].count(door->id), 1u);
  EXPECT_EQ(SoundCalls("PlayEx("), 1u);
  EXPECT_TRUE(game->Scene().messages.empty());
}

// Five contacts produce one message, shown for 2 seconds, because the first contact sets a
// 2-second cooldown that suppresses the rest.
TEST_F(InteractTest, LockedDoorSaysWhyOncePerTwoSeconds) {
  Door* keyDoor = FirstDoor();
  Door* switchDoor = dynamic_cast<Door*>(Find(kObjectDoor, 1));
  ASSERT_NE(switchDoor, nullptr);
  GameObject* player = game->Scene().playerData.player;
  for (int step = 0; step < 5; ++step) game->Interactions().OnContact(player, keyDoor);
  ASSERT_EQ(game->Scene().messages.size(), 1u);
  EXPECT_EQ(game->Scene().messages.front().text, "Keycard 7 required");
  EXPECT_EQ(game->Scene().messages.front().seconds, 2.0f);
  EXPECT_EQ(game->Interactions().GetState().doorMessageCooldown, 2.0f);
  EXPECT_FALSE(keyDoor->opening || keyDoor->open);
  // Without clearing the cooldown, the switch door's contact would be silenced and no second
  // message would appear.
  game->Interactions().GetState().doorMessageCooldown = 0.0f;
  game->Interactions().OnContact(player, switchDoor);
  ASSERT_EQ(game->Scene().messages.size(), 2u);
  EXPECT_EQ(game->Scene().messages.back().text, "Door is locked");
}

// A trigger reads its action text from the extradata slot its id points to. A second contact must
// not queue the action again, and the trigger's fired counter records the single firing.
TEST_F(InteractTest, TriggerQueuesItsActionOnce) {
  GameObject* trigger = AddToWorld(kObjectTrigger, Vec3(-6.0f, 21.0f, 0.0f));
  trigger->extradataId = game->Scene().world.NewExtradataId();
  game->Scene().world.SetExtradata(trigger->extradataId, playtest::Text("Action=ChangeWorld\nWorld=room\nTargetX=3.5"));
  game->Interactions().OnContact(game->Scene().playerData.player, trigger);
  game->Interactions().OnContact(game->Scene().playerData.player, trigger);
  ASSERT_EQ(game->Interactions().GetState().actions.size(), 1u);
  EXPECT_EQ(game->Interactions().GetState().actions.front().GetString("World"), "room");
  EXPECT_EQ(dynamic_cast<Trigger*>(trigger)->fired, 1);
}

// Processing the queued action loads the world under its upper-cased name, "room" to ROOM. It
// moves the ship to the target's X and Y and re-files it in the sector lists of the new world.
TEST_F(InteractTest, TriggerWorldChangeLoadsTheUpperCasedWorldAndPlacesTheShipThroughTheWorld) {
  GameObject* trigger = AddToWorld(kObjectTrigger, Vec3(-6.0f, 21.0f, 0.0f));
  trigger->extradataId = game->Scene().world.NewExtradataId();
  game->Scene().world.SetExtradata(trigger->extradataId,
                           playtest::Text("Action=ChangeWorld\nWorld=room\nTargetX=5.5\nTargetY=6.5"));
  game->Interactions().OnContact(game->Scene().playerData.ship, trigger);
  GameObject* ship = game->Scene().playerData.ship;
  // The target gives only X and Y, so the ship's height is captured beforehand to check that it is
  // kept.
  const float shipZ = ship->GetZ();
  game->Interactions().ProcessActions();
  EXPECT_EQ(game->Scene().worldName, "ROOM");
  EXPECT_EQ(game->Scene().playerData.shipWorld, "ROOM");
  ASSERT_EQ(game->Scene().world.Ship(), ship);
  EXPECT_EQ(ship->GetPosition(), Vec3(5.5f, 6.5f, shipZ));
  // In the list of the sector it now stands in, and in no other.
  const TilePos tile = WorldToTilePos(ship->GetPosition());
  const Sector* sector = game->Scene().world.FindSector(tile.sectorX, tile.sectorY);
  ASSERT_NE(sector, nullptr);
  EXPECT_NE(std::find(sector->objects.begin(), sector->objects.end(), ship), sector->objects.end());
  // The count proves the ship appears in exactly one sector list, with no stale entry left where
  // it stood before.
  EXPECT_EQ(game->Scene().world.SectorObjectCount(), 1u + 1u + 1u);  // the light, the walking player, the ship
}

// A trigger's target is the ship's: a walker that set it off enters the world where it stood,
// and the ship, which follows the change, goes to the target.
TEST_F(InteractTest, TriggerWorldChangeOnFootMovesOnlyTheShip) {
  GameObject* trigger = AddToWorld(kObjectTrigger, Vec3(-6.0f, 21.0f, 0.0f));
  trigger->extradataId = game->Scene().world.NewExtradataId();
  game->Scene().world.SetExtradata(trigger->extradataId,
                           playtest::Text("Action=ChangeWorld\nWorld=room\nTargetX=5.5\nTargetY=6.5"));
  GameObject* walker = game->Scene().playerData.player;
  // The walker must be the controlled object for this case to test the on-foot path.
  ASSERT_EQ(game->Scene().controlled, walker);
  const Vec3 stood = walker->GetPosition();
  const Vec3 cameraAt = game->Scene().camera.GetPosition();
  GameObject* ship = game->Scene().playerData.ship;
  const float shipZ = ship->GetZ();
  game->Interactions().OnContact(walker, trigger);
  game->Interactions().ProcessActions();
  EXPECT_EQ(game->Scene().worldName, "ROOM");
  // The walker and camera stay exactly where they were; only the ship takes the target position.
  EXPECT_EQ(walker->GetPosition(), stood);
  EXPECT_EQ(game->Scene().camera.GetPosition(), cameraAt);
  EXPECT_EQ(ship->GetPosition(), Vec3(5.5f, 6.5f, shipZ));
}

// A trigger's target beyond the world's reach is not taken: the ship stays where it was.
TEST_F(InteractTest, TriggerTargetBeyondTheWorldsReachLeavesTheShip) {
  // A target X of 1e30 lies beyond any world's reach. The world still changes to ROOM, but the
  // ship is not moved.
  GameObject* trigger = AddToWorld(kObjectTrigger, Vec3(-6.0f, 21.0f, 0.0f));
  trigger->extradataId = game->Scene().world.NewExtradataId();
  game->Scene().world.SetExtradata(trigger->extradataId,
                                   playtest::Text("Action=ChangeWorld\nWorld=room\nTargetX=1e30\nTargetY=6.5"));
  GameObject* ship = game->Scene().playerData.ship;
  const Vec3 before = ship->GetPosition();
  game->Interactions().OnContact(ship, trigger);
  // The log is captured only around ProcessActions, so the refusal must come from processing the
  // action, not from the contact.
  LogCapture log;
  game->Interactions().ProcessActions();
  EXPECT_EQ(game->Scene().worldName, "ROOM");
  EXPECT_EQ(ship->GetPosition(), before);
  EXPECT_TRUE(log.Contains("refused a ship's target beyond the world's reach"));
}

// "../ROOM" is not accepted as a world name, so the whole action is dropped: the world stays WORLD
// and the ship stays put.
TEST_F(InteractTest, TriggerIntoAWorldThatIsNoWorldNameChangesNothing) {
  GameObject* trigger = AddToWorld(kObjectTrigger, Vec3(-6.0f, 21.0f, 0.0f));
  trigger->extradataId = game->Scene().world.NewExtradataId();
  game->Scene().world.SetExtradata(trigger->extradataId, playtest::Text("Action=ChangeWorld\nWorld=../ROOM"));
  game->Interactions().OnContact(game->Scene().playerData.ship, trigger);
  // The position is read after the contact, so only ProcessActions is held to leave it unchanged.
  const Vec3 before = game->Scene().playerData.ship->GetPosition();
  game->Interactions().ProcessActions();
  EXPECT_EQ(game->Scene().worldName, "WORLD");
  EXPECT_EQ(game->Scene().playerData.ship->GetPosition(), before);
}

// A ram takes 20 health once, here 50 → 30, mirrored in shipHealth. It then removes the guardian,
// so the repeated reports of the same contact deal nothing more.
TEST_F(InteractTest, RamDealsTwentyOnceAndRemovesTheRammer) {
  GameObject* ship = game->Scene().playerData.ship;
  ship->SetHealth(50);
  GameObject* guardian = AddToWorld(kObjectGuardian, ship->GetPosition() + Vec3(1.0f, 0.0f, 0.0f));
  // Every blocked step of one move reports the same contact.
  for (int step = 0; step < 4; ++step) game->Interactions().OnContact(ship, guardian);
  EXPECT_EQ(ship->GetHealth(), 30);
  EXPECT_EQ(game->Scene().playerData.shipHealth, 30);
  EXPECT_EQ(guardian->removeFlag, 1);
  EXPECT_EQ(ship->removeFlag, 0);
}

// Each case adds a fresh turret and shot. Power 10 against health 10 destroys it, 10 against 11
// leaves 1, and zero or negative power leaves health as it was. A turret already at −4 is
// destroyed by any hit, and the shot is spent in every case.
TEST_F(InteractTest, DamageTable) {
  struct Case {
    int32_t power, health;
    bool destroyed;
    int32_t left;
  };
  const Case cases[] = {{10, 10, true, 0}, {10, 11, false, 1}, {0, 5, false, 5}, {-30, 5, false, 5}, {3, -4, true, 0}};
  for (const Case& c : cases) {
    GameObject* turret = AddToWorld(kObjectTurret, Vec3(-3.0f, 21.0f, 0.0f));
    // The turret is given id 42 so its destruction is recorded. The test further down shows that a
    // turret left with the id it was created with is not recorded.
    turret->id = 42;
    turret->SetHealth(c.health);
    GameObject* shot = AddToWorld(kObjectPlayerShot, Vec3(-4.0f, 21.0f, 0.0f));
    ParamMap::SetInt(shot->properties, "Power", c.power);
    game->Scene().playerData.destroyed.clear();
    game->Interactions().ApplyHit(*shot, *turret, Vec3(-3.5f, 21.0f, 0.0f), Vec3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(shot->removeFlag, 1);
    EXPECT_EQ(turret->removeFlag != 0, c.destroyed) << c.power << " vs " << c.health;
    EXPECT_EQ(game->Scene().playerData.destroyed["WORLD"].count(42), c.destroyed ? 1u : 0u);
    if (!c.destroyed) { EXPECT_EQ(turret->GetHealth(), c.left) << c.power << " vs " << c.health; }
    // A spent shot reported again deals nothing more.
    const int32_t healthNow = turret->GetHealth();
    // A second report of the already-spent shot, even with zero vectors, must leave the turret's
    // health unchanged.
    game->Interactions().ApplyHit(*shot, *turret, Vec3(), Vec3());
    EXPECT_EQ(turret->GetHealth(), healthNow);
  }
}

// Outdoors, a player shot at a turret calls one fighter and starts a 2-second spawn cooldown, so
// the second shot calls none. Indoors, no fighter comes and the cooldown is left untouched.
TEST_F(InteractTest, ShotsAtTurretsCallAFighterOutdoorsOncePerCooldown) {
  // Fighters are counted among the world's free objects, skipping null entries.
  auto fighters = [&] {
    size_t n = 0;
    for (const auto& [sequence, object] : game->Scene().world.FreeObjects())
      if (object && object->type == kObjectFighter) ++n;
    return n;
  };
  GameObject* turret = AddToWorld(kObjectTurret, Vec3(-3.0f, 21.0f, 0.0f));
  turret->SetHealth(100);
  for (int shotNumber = 0; shotNumber < 2; ++shotNumber) {
    GameObject* shot = AddToWorld(kObjectPlayerShot, Vec3(-4.0f, 21.0f, 0.0f));
    ParamMap::SetInt(shot->properties, "Power", 1);
    game->Interactions().OnContact(shot, turret);
  }
  EXPECT_EQ(game->Interactions().GetState().spawnCooldown, 2.0f);
  EXPECT_EQ(fighters(), 1u);

  // Indoors no fighter comes.
  game->Interactions().GetState().spawnCooldown = 0.0f;
  // The indoor flag alone is what suppresses the spawn, since the cooldown was cleared just before
  // it.
  game->Scene().world.SetFlags(kWorldIndoor);
  GameObject* shot = AddToWorld(kObjectPlayerShot, Vec3(-4.0f, 21.0f, 0.0f));
  game->Interactions().OnContact(shot, turret);
  EXPECT_EQ(game->Interactions().GetState().spawnCooldown, 0.0f);
  EXPECT_EQ(fighters(), 1u);
}

// Health 1 against power 5 destroys the turret, yet nothing is recorded in the destroyed set,
// because the turret was added during play.
TEST_F(InteractTest, ObjectsMadeInPlayAreNeverRecordedAsDestroyed) {
  GameObject* turret = AddToWorld(kObjectTurret, Vec3(-3.0f, 21.0f, 0.0f));
  turret->SetHealth(1);
  GameObject* shot = AddToWorld(kObjectPlayerShot, Vec3(-4.0f, 21.0f, 0.0f));
  ParamMap::SetInt(shot->properties, "Power", 5);
  game->Interactions().ApplyHit(*shot, *turret, Vec3(), Vec3(0, 0, 1));
  EXPECT_EQ(turret->removeFlag, 1);
  EXPECT_TRUE(game->Scene().playerData.destroyed["WORLD"].empty());
}

// An enemy shot of power 12 takes the player from 30 to 18, and the same value is written to
// playerData.
TEST_F(InteractTest, HitsOnThePlayerAndTheShipKeepTheRecordAndNeverGoNegative) {
  GameObject* player = game->Scene().playerData.player;
  player->SetHealth(30);
  GameObject* shot = AddToWorld(kObjectEnemyShot, player->GetPosition() + Vec3(1, 0, 0));
  ParamMap::SetInt(shot->properties, "Power", 12);
  game->Interactions().OnContact(shot, player);
  EXPECT_EQ(player->GetHealth(), 18);
  EXPECT_EQ(game->Scene().playerData.playerHealth, 18);

  GameObject* ship = game->Scene().playerData.ship;
  ship->SetHealth(5);
  XMesh hull = BoxMesh(0.5f);
  // Registering the hull by mesh name lets the shot's line test find it. The map is cleared before
  // hull goes out of scope.
  engine.meshes[ship->meshName] = &hull;  // the ship is hit only where the line meets its mesh
  GameObject* second = AddToWorld(kObjectEnemyShot, ship->GetPosition() + Vec3(1, 0, 0));
  second->SetDirection(Vec3(-1, 0, 0));
  ParamMap::SetInt(second->properties, "Power", 12);
  // The ship at 5 takes 12, so it is removed, its recorded health is clamped to 0 rather than −7,
  // and the hit flash is set to 0.5.
  game->Interactions().OnContact(second, ship);
  EXPECT_EQ(game->Scene().hitFlash, 0.5f);
  EXPECT_EQ(ship->removeFlag, 1);
  EXPECT_EQ(game->Scene().playerData.shipHealth, 0);
  engine.meshes.clear();
}

// A shot travelling in −x from 2 units out is tested three ways. With no mesh it is not consumed,
// and passing 3 units off the axis misses the box. Aimed 0.2 off the axis, it hits and takes 50 →
// 38.
TEST_F(InteractTest, EnemyShotsMustMeetTheShipsMeshAndThenHitItsCentre) {
  GameObject* ship = game->Scene().playerData.ship;
  ship->SetHealth(50);
  const Vec3 centre = ship->GetPosition();
  auto shotFrom = [&](const Vec3& offset) {
    GameObject* shot = AddToWorld(kObjectEnemyShot, centre + offset);
    shot->SetDirection(Vec3(-1, 0, 0));
    ParamMap::SetInt(shot->properties, "Power", 12);
    return shot;
  };
  // Without a mesh, or passing beside it, the shot does no harm.
  GameObject* blind = shotFrom(Vec3(2, 0, 0));
  game->Interactions().OnContact(blind, ship);
  // An unconsumed shot keeps flying, so its remove flag staying 0 shows the contact was ignored.
  EXPECT_EQ(blind->removeFlag, 0);
  XMesh hull = BoxMesh(0.5f);
  engine.meshes[ship->meshName] = &hull;
  GameObject* wide = shotFrom(Vec3(2, 0, 3));
  game->Interactions().OnContact(wide, ship);
  EXPECT_EQ(wide->removeFlag, 0);
  EXPECT_EQ(ship->GetHealth(), 50);

  // On the mesh: the spark sits at the ship's centre, not on the hull's face.
  GameObject* aimed = shotFrom(Vec3(2, 0, 0.2f));
  game->Interactions().OnContact(aimed, ship);
  EXPECT_EQ(aimed->removeFlag, 1);
  EXPECT_EQ(ship->GetHealth(), 38);
  const GameObject* spark = nullptr;
  for (const auto& [sequence, object] : game->Scene().world.FreeObjects())
    if (object && object->type == kObjectExplosion) spark = object;
  ASSERT_NE(spark, nullptr);
  // The spark sits at the ship's centre, within 1e-4, even though the line met the hull's face
  // away from it.
  EXPECT_NEAR((spark->GetPosition() - centre).Length(), 0.0f, 1e-4f);
  engine.meshes.clear();
}

// Fighter placement and the ship step's spawn roll both draw from the world's seeded random
// source. Reseeding must therefore reproduce a placement, and a run of spawn ticks, exactly.
TEST_F(InteractTest, FightersComeFromTheWorldsSeededRandomSource) {
  auto fighters = [&] {
    std::vector<GameObject*> found;
    for (const auto& [sequence, object] : game->Scene().world.FreeObjects())
      if (object && object->type == kObjectFighter) found.push_back(object);
    return found;
  };
  auto clearFighters = [&] {
    for (GameObject* fighter : fighters()) game->Scene().world.RemoveObject(fighter);
  };
  // The same seed places the same fighter: a play-through is repeatable.
  auto spawnedAt = [&](uint32_t seed) {
    game->Scene().world.SeedRandom(seed);
    EXPECT_TRUE(game->Interactions().SpawnFighter());
    const std::vector<GameObject*> made = fighters();
    // A zero vector stands in when the spawn did not yield exactly one fighter, so the equality
    // checks below fail rather than compare stale positions.
    const Vec3 place = made.size() == 1 ? made[0]->GetPosition() : Vec3();
    clearFighters();
    return place;
  };
  const Vec3 first = spawnedAt(77);
  EXPECT_EQ(spawnedAt(77), first);
  // Seed 78 must place the fighter elsewhere than seed 77, showing the position really comes from
  // the source.
  EXPECT_NE(spawnedAt(78), first);

  // The random call in the ship's fixed step draws from the same source.
  auto spawnTicks = [&](uint32_t seed) {
    game->Scene().world.SeedRandom(seed);
    game->Scene().shipMode = true;
    std::vector<int> ticks;
    for (int tick = 0; tick < 400; ++tick) {
      game->Interactions().GetState().spawnCooldown = 0.0f;
      game->Tick();
      if (game->Interactions().GetState().spawnCooldown > 0.0f) ticks.push_back(tick);
      // Fighters are removed every tick so the world's contents stay the same across runs and
      // cannot influence later rolls.
      clearFighters();
    }
    return ticks;
  };
  const std::vector<int> run = spawnTicks(5);
  EXPECT_FALSE(run.empty());
  EXPECT_EQ(spawnTicks(5), run);
}

// A shot at scenery is consumed only where its line meets the mesh. It then leaves a spark and a
// small sound but never removes the door.
TEST_F(InteractTest, ShotsAtSceneryNeedTheMeshAndDealNoDamage) {
  Door* door = FirstDoor();
  GameObject* shot = AddToWorld(kObjectPlayerShot, door->GetPosition() + Vec3(2.0f, 0.0f, 0.0f));
  shot->SetDirection(Vec3(-1.0f, 0.0f, 0.0f));
  // Without a mesh there is nothing to hit.
  game->Interactions().OnContact(shot, door);
  EXPECT_EQ(shot->removeFlag, 0);

  XMesh box = BoxMesh(0.5f);
  engine.meshes[door->meshName] = &box;
  const size_t before = game->Scene().world.FreeObjects().size();
  game->Interactions().OnContact(shot, door);
  EXPECT_EQ(shot->removeFlag, 1);
  EXPECT_EQ(door->removeFlag, 0);
  EXPECT_EQ(game->Scene().world.FreeObjects().size(), before + 1);  // the spark
  // The count shows exactly one sound played for the impact.
  EXPECT_EQ(SoundCalls("PlayEx(sound"), 1u);                 // small, at the shot
  engine.meshes.clear();
}

// A hit at the origin with normal (0,0,1) is the degenerate SparkPose case in the running game.
// The spark must get a nonzero up vector and a transform with no NaN or infinity.
TEST_F(InteractTest, SparkOfAHitAtTheOriginHasAnOrientation) {
  GameObject* turret = AddToWorld(kObjectTurret, Vec3(0.5f, 0.5f, 0.0f));
  turret->SetHealth(100);
  GameObject* shot = AddToWorld(kObjectPlayerShot, Vec3(1.0f, 0.5f, 0.0f));
  ParamMap::SetInt(shot->properties, "Power", 1);
  game->Interactions().ApplyHit(*shot, *turret, Vec3(0, 0, 0), Vec3(0, 0, 1));
  const GameObject* spark = nullptr;
  for (const auto& [sequence, object] : game->Scene().world.FreeObjects())
    if (object && object->type == kObjectExplosion) spark = object;
  ASSERT_NE(spark, nullptr);
  EXPECT_GT(spark->GetUp().LengthSquared(), 0.5f);
  const matrix4 m = spark->GetTransform();
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(m.m[i])) << i;
}

// explosionPos is set to the camera position, so the distance is zero and no explosion sound is
// lost to fading. Sounds fall on the ticks where explosionTicks reads 8, 16, 24 and 32, and none
// after, across 48 ticks.
TEST_F(InteractTest, ShipExplosionSoundsOnTheEighthToThirtySecondTick) {
  game->Scene().shipExploding = true;
  game->Scene().explosionPos = game->Scene().camera.GetPosition();
  std::vector<uint32_t> sounded;
  for (int tick = 0; tick < 48; ++tick) {
    const size_t before = SoundCalls("PlayEx(");
    game->Tick();
    // explosionTicks is read after the tick, so the recorded values are the counter's state once
    // the sound has played.
    if (SoundCalls("PlayEx(") > before) sounded.push_back(game->Scene().explosionTicks);
  }
  EXPECT_EQ(sounded, (std::vector<uint32_t>{8, 16, 24, 32}));
}

TEST_F(InteractTest, PositionalSoundFadesWithDistance) {
  const Vec3 ear = game->Scene().camera.GetPosition();
  // At 25 units the sound is silent and makes no call. At 24.9 it plays at volume 1, and at the
  // camera itself at 100.
  game->PlaySoundAt("Door.Open", ear + Vec3(25.0f, 0.0f, 0.0f));
  game->PlaySoundAt("Door.Open", ear + Vec3(0.0f, 24.9f, 0.0f));
  game->PlaySoundAt("Door.Open", ear);
  EXPECT_EQ(engine.recordingSound.calls, (std::vector<std::string>{"PlayEx(sound,1,0,0,0)", "PlayEx(sound,100,0,0,0)"}));
}

// Ambient loops are rebuilt from the emitters near the camera. A loop starts, changes volume or
// stops as the mix changes, and AmbientLoops maps each name to its channel handle.
TEST_F(InteractTest, AmbientLoopsFollowTheCamera) {
  const Vec3 ear = game->Scene().camera.GetPosition();
  auto addEmitter = [&](const Vec3& at, const std::string& condition) {
    auto* emitter = dynamic_cast<Sound*>(AddToWorld(kObjectSound, at));
    emitter->soundName = "Hum";
    emitter->condition = condition;
    return emitter;
  };
  addEmitter(ear + Vec3(2.0f, 0.0f, 0.0f), "");
  addEmitter(ear + Vec3(0.0f, 8.0f, 0.0f), "");
  // An emitter with a condition stays silent while that story variable is missing.
  addEmitter(ear + Vec3(1.0f, 0.0f, 0.0f), "PowerOn");  // muted: the variable is missing
  game->Sounds().UpdateAmbientSounds();
  const intptr_t handle = reinterpret_cast<intptr_t>(FakeSample(5));
  // Hum's two heard emitters, at 2 and 8, mix to 50. The last argument differs from the one-shot
  // calls in the positional test.
  EXPECT_EQ(engine.recordingSound.calls, (std::vector<std::string>{"PlayEx(sound,50,0,0,1)"}));
  EXPECT_EQ(game->Sounds().AmbientLoops().at("Hum"), handle);

  engine.recordingSound.calls.clear();
  // Setting PowerOn adds the emitter at 1, giving 90, 80 and 20 on the same scale. The mean is
  // 190/3 ≈ 63.3, truncated to 63, and the running channel is adjusted rather than restarted.
  game->Scene().playerData.storyVariables.SetInt("PowerOn", 1);
  game->Sounds().UpdateAmbientSounds();
  EXPECT_EQ(engine.recordingSound.calls,
            (std::vector<std::string>{"SetChannelVolume(" + std::to_string(handle) + ",63)"}));

  engine.recordingSound.calls.clear();
  // Moving the camera 30 units away puts every emitter beyond reach, so the loop's channel is
  // stopped and its entry dropped.
  game->Scene().camera.SetLookAt(ear + Vec3(0.0f, -30.0f, 0.0f), ear + Vec3(1.0f, -30.0f, 0.0f), Vec3(0, 0, 1));
  game->Sounds().UpdateAmbientSounds();
  EXPECT_EQ(engine.recordingSound.calls, (std::vector<std::string>{"StopChannel(" + std::to_string(handle) + ")"}));
  EXPECT_TRUE(game->Sounds().AmbientLoops().empty());
}

}  // namespace
