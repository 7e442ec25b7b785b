/*
 * Plays one full-screen ad as a countdown that ends in one of two ways. Update adds up real time
 * until duration is reached, then swaps the skip button for the close button and reports onWatched
 * once. Both buttons lead to Leave, which reports whether the ad was watched and destroys the
 * overlay.
 */
#include "ads/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/engine.h"
#include "engine/text/localization.h"
#include "engine/scene/field_reader.h"

void AdOverlay::Start() {
  if (auto* close = btnCloseAd.Get()) {
    close->AddListener([this] { Leave(); });
    close->gameObject().SetActive(false);
  }
  if (auto* skip = btnSkipAd.Get()) skip->AddListener([this] { Leave(); });
  Refresh();
}

void AdOverlay::Update() {
  if (watched_ || left_) return;
  elapsed_ += engine().time.unscaledDeltaTime;
  if (elapsed_ >= duration) {
    watched_ = true;
    if (auto* close = btnCloseAd.Get()) close->gameObject().SetActive(true);
    if (auto* skip = btnSkipAd.Get()) skip->gameObject().SetActive(false);
    if (onWatched) onWatched();
  }
  Refresh();
}

void AdOverlay::Refresh() {
  if (auto* label = txtCountdown.Get()) {
    if (watched_) {
      label->text = sluice::Localization::Text(doneTextId, doneText);
    } else {
      // Rounds up, so 4.2 of 6 seconds played shows 2, and 0 is not shown while time remains.
      const int left = static_cast<int>(std::ceil(std::max(0.0f, duration - elapsed_)));
      label->text = sluice::FormatText(sluice::Localization::Text(countdownFormatId, countdownFormat), {std::to_string(left)});
    }
  }
  if (auto* fill = progressFill.Get())
    fill->fillAmount = duration > 0 ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1.0f;
}

void AdOverlay::Leave() {
  // A second press before the object is gone must not report the close twice.
  if (left_) return;
  left_ = true;
  if (onClosed) onClosed(watched_);
  engine().Destroy(&gameObject());
}

void AdOverlay::Deserialize(sluice::FieldReader& r) {
  r.Field("duration", duration);
  r.Field("countdownFormat", countdownFormat);
  r.Field("doneText", doneText);
  r.Field("countdownFormatId", countdownFormatId);
  r.Field("doneTextId", doneTextId);
  r.Field("txtCountdown", txtCountdown);
  r.Field("progressFill", progressFill);
  r.Field("btnCloseAd", btnCloseAd);
  r.Field("btnSkipAd", btnSkipAd);
}
