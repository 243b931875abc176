/*
 * Runs an endless gesture as a chain of tweens: anim1, a half-second pause, a slide to positionB
 * with anim2, then a return to positionA, whose completion calls Cycle again. Callbacks hold a
 * weak reference to the Hint and resolve it anew, because the object may be destroyed between two
 * steps.
 */
#include "game/level/Hint.h"

#include "engine/anim/SkeletonPlayer.h"
#include "engine/tween/Tweens.h"

ENGINE_COMPONENT(Hint);

void Hint::Describe(engine::TypeInfo<Hint>& t) {
    t.Field("skeletonPlayer", &Hint::skeletonPlayer)
        .Field("anim1", &Hint::anim1)
        .Field("anim2", &Hint::anim2)
        .Field("target", &Hint::target)
        .Field("positionA", &Hint::positionA)
        .Field("positionB", &Hint::positionB)
        .Field("moveDuration", &Hint::moveDuration);
}

void Hint::Start() { Cycle(); }

// Each step is linked to this object, so the cycle ends with it.
void Hint::Cycle() {
    if (engine::SkeletonPlayer* s = skeletonPlayer.get()) s->SetAnimation(0, anim1, false);
    engine::Ref<Hint> self = ref<Hint>();
    engine::Tweens::NewSequence()
        .AppendInterval(0.5f)
        .AppendCallback([self] {
            Hint* h = self.get();
            // Without both positions the loop ends here, since nothing further down is scheduled
            // to restart it.
            if (!h || !h->positionA || !h->positionB) return;
            engine::Transform* moving = h->target ? h->target.get() : &h->transform();
            if (engine::SkeletonPlayer* s = h->skeletonPlayer.get()) s->SetAnimation(0, h->anim2, false);
            engine::Tweens::Move(*moving, h->positionB->position(), h->moveDuration)
                .SetEase(engine::Ease::Linear)
                .OnComplete([self] {
                    Hint* hint = self.get();
                    if (!hint || !hint->positionA) return;
                    engine::Transform* back = hint->target ? hint->target.get() : &hint->transform();
                    if (engine::SkeletonPlayer* s = hint->skeletonPlayer.get()) s->SetAnimation(0, hint->anim1, false);
                    // The duration of 0 makes the return a jump, so only the way to positionB is
                    // seen as a glide. With moveDuration at 1, a round takes about 1.5 seconds.
                    engine::Tweens::Move(*back, hint->positionA->position(), 0)
                        .SetEase(engine::Ease::Linear)
                        .OnComplete([self] {
                            if (Hint* again = self.get()) again->Cycle();
                        });
                });
        })
        .SetLink(gameObject().ref());
}
