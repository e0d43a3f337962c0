#pragma once
// Shows and sounds the moment a held balloon is fully charged: plays the feedback list on the
// balloon's child named `feedbackName` (a flash, sparkles, a chime, a pulse) once per balloon.
#include <string>

#include "framework/DataBehaviour.h"
#include "platform/scene/Object.h"

namespace Code {

class Ball;

class ChargeCue : public Mirel::DataBehaviour<> {
public:
    std::string feedbackName = "FullCharge";

    static void Reflect(platform::TypeBuilder<ChargeCue>& t);

protected:
    void Update() override;

private:
    platform::Ref<Ball> cued_;  // the balloon already cued
};

}  // namespace Code
