#pragma once
// What the result panels, the retry/next placers and the drive and walk
// buttons read from a level controller. Every level controller implements it
// beside being a Script; observers find the controller by its type name on the
// referenced object and poll these every frame.
namespace rw {

class LevelResult {
public:
    virtual ~LevelResult() = default;
    // chegou: the player reached the level's arrival.
    virtual bool result_chegou() const = 0;
    // hitcount: the hit count; exactly 2.0 means lost.
    virtual float result_hitcount() const { return 0.0f; }
    // fim: the lost flag of the speed-bump, road-works and one-way controllers.
    virtual bool result_fim() const { return false; }
};

}  // namespace rw
