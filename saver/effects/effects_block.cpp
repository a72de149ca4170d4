// The block family: blocks of the new picture copied or stretched over the
// old one.

#include <algorithm>

#include "saver/effects/effect_families.h"
#include "saver/effects/effect_support.h"

namespace kv {
namespace {

// Catalogue notation: copy(dx, dy, w, h <- sx, sy) and
// stretch(dx, dy, dw, dh <- sx, sy, sw, sh), from the new picture. Effects
// with stretches side by side with other blocks in the same rows draw them
// as one BlockBatch (faster for stretches; plain copies gain nothing).
#define COPY(dx, dy, w, h, sx, sy) CopyBlock(work, dx, dy, w, h, image, sx, sy)
// Both macros use the lambda's work and image, so they only work inside a KV_EFFECT_ARGS body.
// Blocks that start left of or above the screen, such as X - W, are clipped by CopyBlock and
// MapAxis, so offsets may be negative or run past W and H.
#define STRETCH(dx, dy, dw, dh, sx, sy, sw, sh) StretchBlock(work, dx, dy, dw, dh, image, sx, sy, sw, sh)

}  // namespace

// Each lambda is wrapped by RunEffect, so its body runs only while P < 100; at P >= 100 the whole
// new picture is copied instead.
void AddBlockEffects(EffectProcTable& t) {
  // Horizontal.
  SetEffect(t, 4, [](KV_EFFECT_ARGS) { STRETCH(W - X, 0, X, H, 0, 0, W, H); });
  // The whole new picture is squeezed into the left X columns. With W = 800 and X = 200,
  // destination column j reads source column (2j + 1) * 800 / 400 = 4j + 2, so column 0 reads 2
  // and column 199 reads 798.
  SetEffect(t, 5, [](KV_EFFECT_ARGS) { STRETCH(0, 0, X, H, 0, 0, W, H); });
  // The new picture slides in from the right. With W = 800 and X = 200, CopyBlock clips it to
  // destination 600 .. 799 from source 0 .. 199.
  SetEffect(t, 6, [](KV_EFFECT_ARGS) { COPY(W - X, 0, W, H, 0, 0); });
  // The new picture slides in from the left. Clip drops its first W - X columns, so source W - X
  // .. W - 1 lands at 0 .. X - 1.
  SetEffect(t, 7, [](KV_EFFECT_ARGS) { COPY(X - W, 0, W, H, 0, 0); });
  SetEffect(t, 8, [](KV_EFFECT_ARGS) { COPY(0, 0, X, H, 0, 0); });
  SetEffect(t, 9, [](KV_EFFECT_ARGS) { COPY(W - X, 0, X, H, W - X, 0); });
  // The leftmost X source columns are enlarged to 2W - X and clipped at W. At X = W the scale is
  // 1. With W = 800 and X = 400 the scale is 3, and the screen shows source columns 0 .. 266.
  SetEffect(t, 10, [](KV_EFFECT_ARGS) { STRETCH(0, 0, 2 * W - X, H, 0, 0, X, H); });
  SetEffect(t, 11, [](KV_EFFECT_ARGS) { STRETCH(X - W, 0, 2 * W - X, H, W - X, 0, X, H); });
  // Both windows stay centred on W / 2: X - W + (3W - 2X) / 2 = W / 2, and (W - X) / 2 + X / 2 = W
  // / 2. The zoom therefore shrinks toward identity as X reaches W.
  SetEffect(t, 12, [](KV_EFFECT_ARGS) { STRETCH(X - W, 0, 3 * W - 2 * X, H, (W - X) / 2, 0, X, H); });
  SetEffect(t, 13, [](KV_EFFECT_ARGS) { STRETCH((W - X) / 2, 0, X, H, 0, 0, W, H); });
  SetEffect(t, 14, [](KV_EFFECT_ARGS) { COPY((W - X) / 2, 0, X, H, (W - X) / 2, 0); });
  SetEffect(t, 15, [](KV_EFFECT_ARGS) {
    // For odd X each side gets X / 2, so the two strips together cover X - 1 columns.
    const int32_t a = X / 2;
    COPY(0, 0, a, H, 0, 0);
    COPY(W - a, 0, a, H, W - a, 0);
  });
  SetEffect(t, 16, [](KV_EFFECT_ARGS) {
    const int32_t a = X / 2;
    // The two stretches share every row, so the batch plans each column gather once and draws both
    // per row.
    BlockBatch batch(work, image);
    batch.Stretch(0, 0, a, H, 0, 0, W / 2, H);
    batch.Stretch(W - a, 0, a, H, W / 2, 0, W / 2, H);
    batch.Draw();
  });
  SetEffect(t, 19, [](KV_EFFECT_ARGS) {
    BlockBatch batch(work, image);
    batch.Copy(0, 0, X, H, 0, 0);
    // The smear strip is at most W / 10 wide. With W = 800 and X = 500, columns 500 .. 799 read
    // source 500 .. 579. Once W - X < W / 10 the strip is as wide as its target, which makes it a
    // plain copy.
    batch.Stretch(X, 0, W - X, H, X, 0, std::min(W - X, W / 10), H);
    batch.Draw();
  });
  SetEffect(t, 20, [](KV_EFFECT_ARGS) {
    const int32_t e = W - X;
    // The clamp keeps the strip start at or after column 0, so its width e - s is min(e, W / 10).
    const int32_t s = std::max(e - W / 10, 0);
    BlockBatch batch(work, image);
    batch.Copy(e, 0, X, H, e, 0);
    batch.Stretch(0, 0, e, H, s, 0, e - s, H);
    batch.Draw();
  });

  // Vertical.
  SetEffect(t, 21, [](KV_EFFECT_ARGS) { STRETCH(0, H - Y, W, Y, 0, 0, W, H); });
  SetEffect(t, 22, [](KV_EFFECT_ARGS) { STRETCH(0, 0, W, Y, 0, 0, W, H); });
  SetEffect(t, 23, [](KV_EFFECT_ARGS) { COPY(0, H - Y, W, H, 0, 0); });
  SetEffect(t, 24, [](KV_EFFECT_ARGS) { COPY(0, Y - H, W, H, 0, 0); });
  SetEffect(t, 25, [](KV_EFFECT_ARGS) { COPY(0, 0, W, Y, 0, 0); });
  SetEffect(t, 26, [](KV_EFFECT_ARGS) { COPY(0, H - Y, W, Y, 0, H - Y); });
  SetEffect(t, 27, [](KV_EFFECT_ARGS) { STRETCH(0, 0, W, 2 * H - Y, 0, 0, W, Y); });
  SetEffect(t, 28, [](KV_EFFECT_ARGS) { STRETCH(0, Y - H, W, 2 * H - Y, 0, H - Y, W, Y); });
  SetEffect(t, 29, [](KV_EFFECT_ARGS) { STRETCH(0, Y - H, W, 3 * H - 2 * Y, 0, (H - Y) / 2, W, Y); });
  SetEffect(t, 30, [](KV_EFFECT_ARGS) { STRETCH(0, (H - Y) / 2, W, Y, 0, 0, W, H); });
  SetEffect(t, 31, [](KV_EFFECT_ARGS) { COPY(0, (H - Y) / 2, W, Y, 0, (H - Y) / 2); });
  SetEffect(t, 32, [](KV_EFFECT_ARGS) {
    const int32_t a = Y / 2;
    COPY(0, 0, W, a, 0, 0);
    COPY(0, H - a, W, a, 0, H - a);
  });
  SetEffect(t, 33, [](KV_EFFECT_ARGS) {
    const int32_t a = Y / 2;
    // The halves cover different rows, so plain stretches are used rather than a BlockBatch.
    STRETCH(0, 0, W, a, 0, 0, W, H / 2);
    STRETCH(0, H - a, W, a, 0, H / 2, W, H / 2);
  });
  SetEffect(t, 36, [](KV_EFFECT_ARGS) {
    COPY(0, 0, W, Y, 0, 0);
    STRETCH(0, Y, W, H - Y, 0, Y, W, std::min(H - Y, H / 10));
  });
  SetEffect(t, 37, [](KV_EFFECT_ARGS) {
    const int32_t e = H - Y;
    const int32_t s = std::max(e - H / 10, 0);
    COPY(0, e, W, Y, 0, e);
    STRETCH(0, 0, W, e, 0, s, W, e - s);
  });

  // Corners.
  SetEffect(t, 38, [](KV_EFFECT_ARGS) { STRETCH(W - X, H - Y, X, Y, 0, 0, W, H); });
  SetEffect(t, 39, [](KV_EFFECT_ARGS) { STRETCH(W - X, 0, X, Y, 0, 0, W, H); });
  SetEffect(t, 40, [](KV_EFFECT_ARGS) { STRETCH(0, 0, X, Y, 0, 0, W, H); });
  SetEffect(t, 41, [](KV_EFFECT_ARGS) { STRETCH(0, H - Y, X, Y, 0, 0, W, H); });
  // The four corner slides differ only in the sign of each offset. Clip keeps the part that lies
  // on screen.
  SetEffect(t, 42, [](KV_EFFECT_ARGS) { COPY(W - X, H - Y, W, H, 0, 0); });
  SetEffect(t, 43, [](KV_EFFECT_ARGS) { COPY(W - X, Y - H, W, H, 0, 0); });
  SetEffect(t, 44, [](KV_EFFECT_ARGS) { COPY(X - W, Y - H, W, H, 0, 0); });
  SetEffect(t, 45, [](KV_EFFECT_ARGS) { COPY(X - W, H - Y, W, H, 0, 0); });
  SetEffect(t, 46, [](KV_EFFECT_ARGS) { COPY(0, 0, X, Y, 0, 0); });
  SetEffect(t, 47, [](KV_EFFECT_ARGS) { COPY(0, H - Y, X, Y, 0, H - Y); });
  SetEffect(t, 48, [](KV_EFFECT_ARGS) { COPY(W - X, H - Y, X, Y, W - X, H - Y); });
  SetEffect(t, 49, [](KV_EFFECT_ARGS) { COPY(W - X, 0, X, Y, W - X, 0); });
  // Both axes stretch, each as in effect 10.
  SetEffect(t, 50, [](KV_EFFECT_ARGS) { STRETCH(0, 0, 2 * W - X, 2 * H - Y, 0, 0, X, Y); });
  SetEffect(t, 51, [](KV_EFFECT_ARGS) { STRETCH(0, Y - H, 2 * W - X, 2 * H - Y, 0, H - Y, X, Y); });
  SetEffect(t, 52, [](KV_EFFECT_ARGS) { STRETCH(X - W, Y - H, 2 * W - X, 2 * H - Y, W - X, H - Y, X, Y); });
  SetEffect(t, 53, [](KV_EFFECT_ARGS) { STRETCH(X - W, 0, 2 * W - X, 2 * H - Y, W - X, 0, X, Y); });
  SetEffect(t, 54, [](KV_EFFECT_ARGS) {
    STRETCH(X - W, Y - H, 3 * W - 2 * X, 3 * H - 2 * Y, (W - X) / 2, (H - Y) / 2, X, Y);
  });
  SetEffect(t, 55, [](KV_EFFECT_ARGS) { STRETCH((W - X) / 2, (H - Y) / 2, X, Y, 0, 0, W, H); });
  SetEffect(t, 56, [](KV_EFFECT_ARGS) { COPY((W - X) / 2, (H - Y) / 2, X, Y, (W - X) / 2, (H - Y) / 2); });

  // Quarters.
  SetEffect(t, 58, [](KV_EFFECT_ARGS) {
    const int32_t a = X / 2, b = Y / 2;
    COPY(0, 0, a, b, 0, 0);
    COPY(0, H - b, a, b, 0, H - b);
    COPY(W - a, H - b, a, b, W - a, H - b);
    COPY(W - a, 0, a, b, W - a, 0);
  });
  SetEffect(t, 59, [](KV_EFFECT_ARGS) {
    const int32_t a = X / 2, b = Y / 2, w = W / 2, h = H / 2;
    BlockBatch batch(work, image);
    // The top pair and the bottom pair each share rows. The batch walks all rows once and draws
    // whichever blocks cover each row.
    batch.Stretch(0, 0, a, b, 0, 0, w, h);
    batch.Stretch(0, H - b, a, b, 0, h, w, h);
    batch.Stretch(W - a, H - b, a, b, w, h, w, h);
    batch.Stretch(W - a, 0, a, b, w, 0, w, h);
    batch.Draw();
  });
  SetEffect(t, 60, [](KV_EFFECT_ARGS) {
    const int32_t a = X / 2, b = Y / 2, w = W / 2, h = H / 2;
    // The top-left quarter slides from the left, the top-right from the top, the bottom-right from
    // the right and the bottom-left from the bottom. For odd W or H the quarters leave the last
    // column or row uncovered until RunEffect's final copy.
    COPY(a - w, 0, w, h, 0, 0);
    COPY(w, b - h, w, h, w, 0);
    COPY(W - a, h, w, h, w, h);
    COPY(0, H - b, w, h, 0, h);
  });
}

#undef COPY
#undef STRETCH

}  // namespace kv
