#pragma once
// What the result panels, the retry/next placers and the drive and walk
// buttons read from a level controller. Every level controller implements it
// beside being a Script; observers find the controller by its type name on the
// referenced object and poll these every frame.
namespace rw::level_kit {

class LevelResult {
public:
    virtual ~LevelResult() = default;
    // chegou: the player reached the level's arrival.
    virtual bool result_chegou() const = 0;
    // hitcount: the hit count; exactly 2.0 means lost.
    virtual float result_hitcount() const { return 0.0f; }
    // fim: the lost flag of the speed-bump, road-works and one-way controllers.
    virtual bool result_fim() const { return false; }

    // Whether the level is lost by its hit count. The loss is latched: it
    // holds from the contact whose lose branch ran (latch_loss), or from the
    // first read that finds the count at exactly 2.0, to the end of the
    // scene. So the drive and walk buttons, the lose panel and the retry
    // placer agree whatever order they update in within a frame, even when a
    // rule clears the count before some of them look.
    bool result_lost() const {
        if (!loss_latched_ && result_hitcount() == 2.0f) loss_latched_ = true;
        return loss_latched_;
    }

protected:
    void latch_loss() { loss_latched_ = true; }

private:
    mutable bool loss_latched_ = false;
};

}  // namespace rw::level_kit
