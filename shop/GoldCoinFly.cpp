/*
 * Computes a coin's route from random draws and starts its tweens side by side: path, growth,
 * shrink, turn and optional fade. The path runs through two made-up points before the end: one
 * pushed out from the start, one bent off the straight line. Only the path tween goes back to the
 * caller; the others run on their own, timed as fractions of d.
 */
#include "shop/GoldCoinFly.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/Ui.h"

engine::Tween FlyGoldCoin(engine::GameObject& coin, engine::Vector3 start, engine::Vector3 end,
                          float d, float pushMin, float pushMax,
                          const engine::AnimationCurve& curve, bool fadeIn) {
    coin.transform().SetPosition(start);
    const engine::Vector3 scale = coin.transform().localScale;
    engine::Vector3 u{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f), 0};
    const float len = std::sqrt(u.x * u.x + u.y * u.y);
    // A draw of exactly zero length can't be normalised; u then stays zero and the coin starts
    // without a push.
    if (len > 0) u = engine::Vector3{u.x / len, u.y / len, 0};
    const float r = engine::Random::Range(pushMin, pushMax);
    const engine::Vector3 p1{start.x + u.x * r, start.y + u.y * r, start.z};
    const float a = engine::Random::Range(-15.0f, 15.0f) * 3.14159265f / 180.0f;
    const engine::Vector3 half{(end.x - p1.x) * 0.5f, (end.y - p1.y) * 0.5f, 0};
    // The half-way vector turned by up to 15 degrees either way. From p1 (0, 0) to an end at (200,
    // 0), a = 15 degrees gives p2 of about (96.6, 25.9).
    const engine::Vector3 p2{p1.x + half.x * std::cos(a) - half.y * std::sin(a),
                             p1.y + half.x * std::sin(a) + half.y * std::cos(a), p1.z};
    engine::Tween path =
        engine::Tweens::Path(coin.transform(), {p1, p2, end}, d, engine::PathType::CatmullRom)
            .SetEase(curve)
            .SetLink(coin);
    // The peak is an absolute scale between 1.28 and 2.4, reached after two thirds of d; the last
    // third returns to the scale read before any tween began.
    engine::Tweens::Scale(coin.transform(), engine::Random::Range(0.8f, 1.5f) * 1.6f, d * 0.6666f)
        .SetEase(engine::Ease::OutCirc)
        .SetLink(coin);
    engine::Tweens::Scale(coin.transform(), scale, d * 0.3333f)
        .SetDelay(d * 0.6666f)
        .SetEase(engine::Ease::InCirc)
        .SetLink(coin);
    if (fadeIn)
        if (auto* img = coin.GetComponent<engine::Image>()) {
            img->color.a = 0;
            engine::Tweens::Fade(*img, 1, d * 0.8f).SetEase(engine::Ease::InExpo).SetLink(coin);
        }
    coin.transform().localEulerAngles = engine::Vector3{0, 0, engine::Random::Range(-45.0f, 45.0f)};
    // The angle is drawn before the way it turns (in separate statements: the order of the
    // operands' draws would be the compiler's choice).
    const float angle = engine::Random::Range(0.0f, 90.0f);
    const float turn = engine::Random::Range(0, 2) == 0 ? angle : -angle;
    engine::Tweens::BlendableLocalRotateBy(coin.transform(), engine::Vector3{0, 0, turn}, d)
        .SetLink(coin);
    return path;
}
