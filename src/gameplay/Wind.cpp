#include "gameplay/Wind.h"

#include "engine/Format.h"
#include "engine/Transform.h"
#include "gameplay/ShotRules.h"

void Wind::FreshWind() {
    if (!num) return;
    ShotRules& rules = ShotRules::Current();
    // The arrow's rest pose points to +x; turned over it points to -x.
    if (wind)
        wind->transform()->SetLocalEulerAngles(rules.WindDir() != 0 ? engine::Vector3::zero()
                                                                    : engine::Vector3(0, 0, 180));
    num->SetText(engine::Format("{0:N1}", rules.Wind()));
}
