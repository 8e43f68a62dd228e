// The per-frame world update: step pattern, clock, removal, contacts, re-homing, and objects
// that add, remove or flag others while the world walks its containers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "game/world/objects/GameHooks.h"
#include "support/LogCapture.h"
#include "world/DynamicsTestSupport.h"

using dynamicstest::AddProbe;
using dynamicstest::Probe;
using dynamicstest::ProbeCall;

namespace {

// The centre tile given to every Update below: sector (0, 0), tile (8, 8). With sectors 16 units
// wide, the updated five-by-five block spans sectors -2 to 2 on each axis, so most probes here sit
// in sector (0, 0).
const TilePos kCentre{0, 0, 8, 8};

// The calls of a journal as a text such as "U0.02 I U0.01".
std::string Pattern(const std::vector<ProbeCall>& journal) {
  // Each "U" call gets its seconds in %.3g, so a step handed over as 0.0199999 still prints as
  // "U0.02". The other calls print only their letter, such as "I" for Integrate or "E".
  std::string text;
  for (const ProbeCall& call : journal) {
    if (!text.empty()) text += ' ';
    text += call.what;
    if (call.what == "U") {
      char number[32];
      std::snprintf(number, sizeof number, "%.3g", call.seconds);
      text += number;
    }
  }
  return text;
}

// Records every OnContact pair in call order. Setting flagOnContact makes that object flag itself
// for removal in the middle of the contact pass.
struct ContactLog : GameHooks {
  std::vector<std::pair<GameObject*, GameObject*>> pairs;
  GameObject* flagOnContact = nullptr;  // flagged for removal at its first contact
  void OnContact(GameObject* a, GameObject* b) override {
    pairs.emplace_back(a, b);
    // Only a call that names the flagged object as its first argument flags it. Being the second
    // object of a pair does nothing.
    if (flagOnContact == a) a->MarkForRemoval();
  }
};

}  // namespace

TEST(WorldUpdate, StepsOfFiveHundredthsSplitIntoFullStepsAndARest) {
  World world;
  std::vector<ProbeCall> journal;
  AddProbe(world, kObjectDeco, Vec3(8.5f, 8.5f, 0.0f), &journal);

  // 0.05 s makes two full 0.02 steps, each an Update then an Integrate. The remaining 0.01 still
  // gets an Update but no Integrate, and it stays in the accumulator.
  world.Update(kCentre, 0.05f);
  EXPECT_EQ(Pattern(journal), "U0.02 I U0.02 I U0.01");
  EXPECT_NEAR(world.StepAccumulator(), 0.01f, 1e-6f);

  journal.clear();
  // The held 0.01 plus the new 0.05 gives 0.06. The first Update is handed only the 0.01 that
  // completes the pending step, then two full steps follow and nothing is left over.
  world.Update(kCentre, 0.05f);
  EXPECT_EQ(Pattern(journal), "U0.01 I U0.02 I U0.02 I");
  EXPECT_NEAR(world.StepAccumulator(), 0.0f, 1e-6f);
}

TEST(WorldUpdate, TwoHundredthsInTwoFramesCompleteOneStep) {
  World world;
  std::vector<ProbeCall> journal;
  AddProbe(world, kObjectDeco, Vec3(1.0f, 1.0f, 0.0f), &journal);
  // 0.01 is half a step: an Update but no Integrate. The next 0.01 completes the step and brings
  // the Integrate.
  world.Update(kCentre, 0.01f);
  EXPECT_EQ(Pattern(journal), "U0.01");
  journal.clear();
  world.Update(kCentre, 0.01f);
  EXPECT_EQ(Pattern(journal), "U0.01 I");
}

TEST(WorldUpdate, FreeObjectsRunBeforeSectorObjects) {
  World world;
  std::vector<ProbeCall> sectorJournal;
  std::vector<ProbeCall> order;
  Probe* sector = AddProbe(world, kObjectDeco, Vec3(1.0f, 1.0f, 0.0f));
  // The trailing true puts the shot among the world's free objects rather than in a sector's list.
  Probe* shot = AddProbe(world, kObjectPlayerShot, Vec3(1.0f, 1.0f, 0.0f), nullptr, true);
  sector->onUpdate = [&](World&, Probe&) { order.push_back({"sector"}); };
  shot->onUpdate = [&](World&, Probe&) { order.push_back({"free"}); };
  world.Update(kCentre, 0.02f);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0].what, "free");
  EXPECT_EQ(order[1].what, "sector");
}

TEST(WorldUpdate, AnimationClockWrapsBelowOne) {
  World world;
  // 0.99 + 0.05 = 1.04, which wraps to 0.04.
  world.Update(kCentre, 0.99f);
  world.Update(kCentre, 0.05f);
  EXPECT_NEAR(world.AnimationClock(), 0.04f, 1e-5f);
}

TEST(WorldUpdate, NoTimeOrTimeThatIsNotANumberUpdatesNoObjectButStillRunsContacts) {
  // Zero, negative, NaN and infinite frame times each skip every object call. The contact pass
  // between the overlapping player and trigger still runs, and the clock must not pick up the NaN
  // or infinity.
  for (float seconds : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    World world;
    ContactLog contacts;
    world.SetGameHooks(&contacts);
    std::vector<ProbeCall> journal;
    Probe* player = AddProbe(world, kObjectPlayer, Vec3(1.0f, 1.0f, 0.0f), &journal);
    Probe* trigger = AddProbe(world, kObjectTrigger, Vec3(1.0f, 1.0f, 0.0f));
    player->SetBox(0.5f, 1.0f);
    trigger->SetBox(0.5f, 1.0f);
    world.Update(kCentre, seconds);
    EXPECT_TRUE(journal.empty()) << seconds;
    EXPECT_FALSE(contacts.pairs.empty()) << seconds;
    EXPECT_TRUE(std::isfinite(world.AnimationClock())) << seconds;
  }
}

TEST(WorldUpdate, ALongStallRunsAtMostTheStepCap) {
  World world;
  std::vector<ProbeCall> journal;
  AddProbe(world, kObjectDeco, Vec3(1.0f, 1.0f, 0.0f), &journal);
  // A billion seconds would ask for billions of steps. Only kMaxStepsPerUpdate Integrate calls
  // run, and the clock still wraps below one.
  world.Update(kCentre, 1.0e9f);
  size_t integrates = 0;
  for (const ProbeCall& call : journal) integrates += call.what == "I";
  EXPECT_EQ(integrates, static_cast<size_t>(World::kMaxStepsPerUpdate));
  EXPECT_LT(world.AnimationClock(), 1.0f);
}

TEST(WorldUpdate, OnlyTheFiveByFiveSectorsAroundTheCentreAreUpdated) {
  World world;
  std::vector<ProbeCall> nearJournal;
  std::vector<ProbeCall> farJournal;
  // x = 33 and y = -31 lie in sector (2, -2), on the edge of the five-by-five block. x = 49 lies
  // in sector (3, 0), one sector beyond it.
  AddProbe(world, kObjectDeco, Vec3(16.0f * 2 + 1, 16.0f * -2 + 1, 0.0f), &nearJournal);  // sector (2, -2)
  AddProbe(world, kObjectDeco, Vec3(16.0f * 3 + 1, 1.0f, 0.0f), &farJournal);            // sector (3, 0)
  world.Update(kCentre, 0.02f);
  EXPECT_EQ(Pattern(nearJournal), "U0.02 I");
  EXPECT_TRUE(farJournal.empty());
}

TEST(WorldUpdate, AnObjectFlaggedInItsUpdateIsRemovedInTheIntegratePassOfTheSameStep) {
  World world;
  struct Removed : GameHooks {
    std::vector<GameObject*> objects;
    void OnObjectRemoved(GameObject* object) override { objects.push_back(object); }
  } removed;
  world.SetGameHooks(&removed);
  std::vector<ProbeCall> journal;
  bool deleted = false;
  Probe* probe = AddProbe(world, kObjectDeco, Vec3(1.0f, 1.0f, 0.0f), &journal);
  probe->deleted = &deleted;
  // The probe flags itself in its own Update. The integrate pass of the same step sends it E in
  // place of I, reports it once to OnObjectRemoved, deletes it and leaves no sector object.
  probe->onUpdate = [](World&, Probe& self) { self.MarkForRemoval(); };
  world.Update(kCentre, 0.02f);
  EXPECT_EQ(Pattern(journal), "U0.02 E");  // message 1 instead of Integrate
  ASSERT_EQ(removed.objects.size(), 1u);
  EXPECT_EQ(removed.objects[0], probe);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(world.SectorObjectCount(), 0u);
}

TEST(WorldUpdate, ObjectsMadeOrRemovedDuringAPassWaitForItsEnd) {
  World world;
  std::vector<ProbeCall> spawnJournal;
  Probe* victim = AddProbe(world, kObjectDeco, Vec3(2.0f, 1.0f, 0.0f));
  bool victimDeleted = false;
  victim->deleted = &victimDeleted;
  Probe* spawner = AddProbe(world, kObjectDeco, Vec3(1.0f, 1.0f, 0.0f));
  int spawned = 0;
  spawner->onUpdate = [&](World& w, Probe&) {
    // Only the first Update spawns, so the spawned probe's journal shows that single step alone.
    if (spawned++ > 0) return;
    // A new object in the same list and a new free one, and another object removed outright.
    AddProbe(w, kObjectDeco, Vec3(1.5f, 1.0f, 0.0f), &spawnJournal);
    AddProbe(w, kObjectExplosion, Vec3(1.5f, 1.0f, 0.0f), nullptr, true);
    w.RemoveObject(victim);
  };
  world.Update(kCentre, 0.02f);
  // The new object joined after the Update pass of its sector: its first call is Integrate.
  EXPECT_EQ(Pattern(spawnJournal), "I");
  EXPECT_TRUE(victimDeleted);
  // The victim is gone, leaving the spawner and the probe it made. The explosion is the one free
  // object.
  EXPECT_EQ(world.SectorObjectCount(), 2u);
  EXPECT_EQ(world.FreeObjects().size(), 1u);
}

TEST(WorldUpdate, AnObjectLeavingItsSectorIsUpdatedOnceAndRehomedAfterwards) {
  World world;
  std::vector<ProbeCall> journal;
  // At 5 units a second, one 0.02 s step carries the zero-sized box from x = 15.95 to 16.05,
  // across the sector edge at 16 into sector (1, 0). That sector is also in the updated block, yet
  // the journal shows a single step.
  Probe* mover = AddProbe(world, kObjectDeco, Vec3(15.95f, 1.0f, 0.0f), &journal);
  mover->SetBox(0.0f, 0.0f);
  mover->moves = true;
  mover->velocity = Vec3(5.0f, 0.0f, 0.0f);
  world.Update(kCentre, 0.02f);
  EXPECT_EQ(Pattern(journal), "U0.02 I");
  EXPECT_GT(mover->GetX(), 16.0f);
  ASSERT_NE(world.FindSector(1, 0), nullptr);
  ASSERT_EQ(world.FindSector(1, 0)->objects.size(), 1u);
  EXPECT_EQ(world.FindSector(1, 0)->objects[0], mover);
  EXPECT_TRUE(world.FindSector(0, 0)->objects.empty());
}

TEST(WorldUpdate, TouchingContactPairIsReportedFourTimesPerUpdate) {
  World world;
  ContactLog contacts;
  world.SetGameHooks(&contacts);
  Probe* player = AddProbe(world, kObjectPlayer, Vec3(1.0f, 1.0f, 0.0f));
  Probe* guardian = AddProbe(world, kObjectGuardian, Vec3(1.4f, 1.0f, 0.0f));
  Probe* deco = AddProbe(world, kObjectDeco, Vec3(1.2f, 1.0f, 0.0f));
  for (Probe* p : {player, guardian, deco}) p->SetBox(0.5f, 1.0f);
  // Zero seconds runs no step, but contacts still run. Only the player and guardian pair shows up,
  // four times in alternating order, while the deco overlapping both shows up in none.
  world.Update(kCentre, 0.0f);
  using Pair = std::pair<GameObject*, GameObject*>;
  const std::vector<Pair> expected = {{player, guardian}, {guardian, player}, {guardian, player}, {player, guardian}};
  EXPECT_EQ(contacts.pairs, expected);
}

TEST(WorldUpdate, AShotFlaggedByItsFirstContactTestsNoFurtherPartner) {
  World world;
  ContactLog contacts;
  world.SetGameHooks(&contacts);
  // Free like the shot above, at height 0.5, overlapping both the door and the turret.
  Probe* shot = AddProbe(world, kObjectPlayerShot, Vec3(1.0f, 1.0f, 0.5f), nullptr, true);
  Probe* door = AddProbe(world, kObjectDoor, Vec3(1.1f, 1.0f, 0.0f));
  Probe* turret = AddProbe(world, kObjectTurret, Vec3(1.2f, 1.0f, 0.0f));
  for (Probe* p : {shot, door, turret}) p->SetBox(0.5f, 1.0f);
  contacts.flagOnContact = shot;
  world.Update(kCentre, 0.0f);
  using Pair = std::pair<GameObject*, GameObject*>;
  // The door's pass meets the shot first: (door, shot) flags the shot; the turret's pass skips
  // the flagged shot and the shot's own pass never starts.
  const std::vector<Pair> expected = {{door, shot}, {shot, door}};
  EXPECT_EQ(contacts.pairs, expected);
}

TEST(WorldUpdate, ContactsCoverSectorsFarFromTheCentre) {
  World world;
  ContactLog contacts;
  world.SetGameHooks(&contacts);
  // x = 161 is in sector 10, far outside the five-by-five block updated around kCentre. Its
  // contacts are still reported.
  Probe* player = AddProbe(world, kObjectPlayer, Vec3(16.0f * 10 + 1, 1.0f, 0.0f));
  Probe* trigger = AddProbe(world, kObjectTrigger, Vec3(16.0f * 10 + 1, 1.0f, 0.0f));
  player->SetBox(0.5f, 1.0f);
  trigger->SetBox(0.5f, 1.0f);
  world.Update(kCentre, 0.02f);
  EXPECT_EQ(contacts.pairs.size(), 4u);
}

TEST(WorldUpdate, ContactHookThatSpawnsObjectsDuringTheContactPassIsSafe) {
  World world;
  struct Spawner : GameHooks {
    explicit Spawner(World& w) : world(w) {}
    World& world;
    int calls = 0;
    void OnContact(GameObject*, GameObject*) override {
      ++calls;
      // An explosion (free) and an enemy (sector) per contact, as the game's hits do.
      AddProbe(world, kObjectExplosion, Vec3(1.0f, 1.0f, 0.0f), nullptr, true);
      AddProbe(world, kObjectFighter, Vec3(1.0f, 1.0f, 0.0f));
    }
  } spawner{world};
  world.SetGameHooks(&spawner);
  Probe* shot = AddProbe(world, kObjectEnemyShot, Vec3(1.0f, 1.0f, 0.0f), nullptr, true);
  Probe* player = AddProbe(world, kObjectPlayer, Vec3(1.0f, 1.0f, 0.0f));
  shot->SetBox(0.5f, 1.0f);
  player->SetBox(0.5f, 1.0f);
  world.Update(kCentre, 0.0f);
  // The objects spawned mid-pass add no contacts of their own in this Update: there are four
  // calls, each adding one free explosion and one sector fighter beside the original shot and
  // player.
  EXPECT_EQ(spawner.calls, 4);
  EXPECT_EQ(world.FreeObjects().size(), 1u + 4u);
  EXPECT_EQ(world.SectorObjectCount(), 1u + 4u);
}
