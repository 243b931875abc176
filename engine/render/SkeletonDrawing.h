#pragma once
// Draws a posed skeleton: each visible attachment, in the skeleton's draw
// order, as one sprite quad. The world's `SkeletonAnimation` players are drawn
// by the draw system among the other drawables (sorted by their `order`); an
// interface canvas calls this for its `SkeletonGraphic` players.
#include "engine/anim/SkeletonPlayer.h"
#include "engine/render/DrawList.h"

namespace engine {

// `localToWorld` maps the skeleton's space (its object's local space) on.
void DrawSkeleton(DrawList& list, const Skeleton& skeleton, const Mat4& localToWorld);
// The player's skeleton at its object's transform; nothing for a player without one.
void DrawSkeleton(DrawList& list, SkeletonPlayer& player);

}  // namespace engine
