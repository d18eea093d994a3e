// Missions: small goals the player pursues across runs (a distance in one run,
// coins, barriers jumped, distance slid, a multiplier). MissionBase is the
// record the profile stores; each kind draws its own target and reward and
// writes its own description. The profile owns its missions.
//
// A mission is made by GetNewMissionFromType (every field 0) and then either
// Created() (a new mission draws target and reward) or Deserialize (a mission
// loaded from the save file keeps what was stored). RunStart/Update are where
// a kind measures its progress during a run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class BinaryReader;
class BinaryWriter;
}  // namespace platform

namespace game {

class TrackManager;

class MissionBase {
public:
    // The kinds, stored in the save file as int32; MAX is the number of kinds.
    enum class MissionType : std::int32_t {
        SINGLE_RUN = 0,
        PICKUP = 1,
        OBSTACLE_JUMP = 2,
        SLIDING = 3,
        MULTIPLIER = 4,
        MAX = 5,
    };

    virtual ~MissionBase() = default;

    float progress = 0;     // in the unit of the kind: distance units, coins, barriers or multiplier steps
    float max = 0;          // the target, same unit
    std::int32_t reward = 0;  // premium currency paid when claimed

    // False for kinds that show no progress bar (single run, multiplier).
    virtual bool HaveProgressBar() const { return true; }
    // Draws the target and reward of a newly made mission (progress back to 0).
    virtual void Created() = 0;
    virtual MissionType GetMissionType() const = 0;
    // The text of the mission screen, e.g. "Pickup 3000 fishbones".
    virtual std::string GetMissionDesc() const = 0;
    // What the mission needs that its text does not say (the mission screen
    // shows it after the text), e.g. "needs the x2 power-up"; empty when nothing.
    virtual std::string GetMissionHint() const { return {}; }
    // Called by the profile when a run begins; a kind resets its per-run state here.
    virtual void RunStart(TrackManager* manager) {}
    // Called by the profile once per frame while the track moves outside the tutorial.
    virtual void Update(TrackManager* manager) {}

    // progress / max >= 1 (progress may run past the target).
    bool isComplete() const { return progress / max >= 1; }
    // Writes progress (float32), max (float32), reward (int32), in that order.
    void Serialize(platform::BinaryWriter& writer) const;
    // Reads the three values written by Serialize; false (fields 0) when the reader runs out.
    bool Deserialize(platform::BinaryReader& reader);

    // A new mission of kind `type` with every field 0, or null for a value outside 0-4.
    static std::unique_ptr<MissionBase> GetNewMissionFromType(MissionType type);

protected:
    // Shared by every kind: draws an index 0-3, then max = targets[index],
    // reward = index + 1, progress = 0.
    void DrawTarget(const float (&targets)[4]);
    // `value` truncated towards zero, in decimal ("500"); NaN reads 0 and
    // values past the int32 range are clamped to it.
    static std::string WholeText(float value);
    // The shortest decimal text that reads back as `value` ("3000", "2.5").
    static std::string ShortestText(float value);
};

}  // namespace game
