#include "gameplay/Wind.h"

#include "campaign/SingleGameConfig.h"
#include "engine/Format.h"
#include "engine/Transform.h"

void Wind::FreshWind() {
    if (!num) return;
    SingleGameConfig* rules = SingleGameConfig::GetInstance();
    // The arrow's rest pose points to +x; turned over it points to -x.
    if (wind)
        wind->transform()->SetLocalEulerAngles(rules->WindDir != 0 ? engine::Vector3::zero()
                                                                   : engine::Vector3(0, 0, 180));
    num->SetText(engine::Format("{0:N1}", rules->Wind));
}
