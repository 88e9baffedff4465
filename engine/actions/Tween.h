#pragma once
// Easing curves: each maps normalised time to eased progress. Every curve maps 0 and 1 to
// exactly 0 and 1, so an eased action still ends exactly on its target value.
namespace engine::tween {

float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);

float sineEaseIn(float t);
float sineEaseOut(float t);
float sineEaseInOut(float t);

float expoEaseIn(float t);
float expoEaseOut(float t);
float expoEaseInOut(float t);

// period: the length of one oscillation in normalised time (0.3 is the usual).
float elasticEaseIn(float t, float period);
float elasticEaseOut(float t, float period);
float elasticEaseInOut(float t, float period);

float backEaseIn(float t);
float backEaseOut(float t);
float backEaseInOut(float t);

float bounceEaseIn(float t);
float bounceEaseOut(float t);
float bounceEaseInOut(float t);

}  // namespace engine::tween
