/*
 * Runs the skins layer around the profile, which holds the owned skins and the chosen index.
 * StartLayer builds the cells in catalogue order; choosing or buying changes the profile, and
 * UpdateState then redraws cells, price and demo from it. A separate coroutine, started on each
 * showing, changes the demo's skeleton and animation and gives way to a reveal. Cell index,
 * catalogue position and skin number are the same value throughout, so their order has to stay
 * aligned.
 */
#include "screens/ui_choose_skin.h"

#include <nlohmann/json.hpp>

#include "core/skin_name.h"
#include "core/user_profile_controller.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/base/random.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_particle_effect.h"
#include "flow/data_manager.h"
#include "flow/ledger.h"
#include "screens/skin_reveal.h"
#include "sound/audio_assistant.h"
#include "ui/base_data_user_ui_show.h"
#include "ui/ui_canvas_popup.h"

namespace {
// Catalogue position 4 gives the skeleton skin "s4".
std::string SkinName(int index) { return "s" + std::to_string(index); }
}  // namespace

// Adds a click listener on each call, so it belongs to a cell's creation; later changes of look go
// through SetState.
void UI_SkinElement::SetUpdateData(int i, UI_ChooseSkin* owner, const std::string& name) {
  index = i;
  controller = owner;
  if (sluice::SkeletonGraphic* graphic = skeletonGraphic.Get()) {
    graphic->initialSkinName = SkinName(i);
    graphic->Initialize(true);
    // Staggered, so that fifteen characters do not blink as one.
    if (sluice::TrackEntry* idle = graphic->state() ? graphic->state()->GetCurrent(0) : nullptr)
      idle->trackTime = 0.37f * static_cast<float>(i);
  }
  if (auto* label = txtName.Get()) label->text = SkinDisplayName(name);
  if (auto* b = btnChoose.Get()) b->AddListener([this] { OnClickChooseIndex(); });
}

// A locked cell is dark and cannot be tapped, an owned one can, and the chosen one is marked and
// cannot be tapped again.
void UI_SkinElement::SetState(bool isBought, bool isBeChoose) {
  if (auto* o = objDark.Get()) o->SetActive(!isBought);
  if (auto* o = objBeChoosing.Get()) o->SetActive(isBeChoose);
  if (auto* b = btnChoose.Get()) b->interactable = isBought && !isBeChoose;
}

void UI_SkinElement::OnClickChooseIndex() {
  AudioAssistant::Shot(NameSound::UI_Touch);
  if (controller) controller->OnClickSelect(index);
}

void UI_SkinElement::Deserialize(sluice::FieldReader& r) {
  r.Field("objBeChoosing", objBeChoosing);
  r.Field("objDark", objDark);
  r.Field("skeletonGraphic", skeletonGraphic);
  r.Field("btnChoose", btnChoose);
  r.Field("txtName", txtName);
}

void UI_ChooseSkin::StartLayer() {
  AbsUICanvas::StartLayer();
  for (auto& display : listBaseUserData)
    if (BaseDataUserUIShow* d = display.Get()) d->Init();
  if (auto* b = btnClose.Get()) b->AddListener([this] { Close(); });
  if (auto* b = btnUnlockRandom.Get()) b->AddListener([this] { OnClickBuyRandom(); });
  // Without a catalogue the list is empty and no cells are built. The conditional yields a
  // temporary, which this reference keeps alive to the end of the method.
  const auto& skins = services.catalogue ? services.catalogue->listDataSkin : std::vector<ShopDataSkin>{};
  for (int i = 0; i < static_cast<int>(skins.size()); ++i) {
    // Stops at the first missing slot instead of skipping it, so listElement has no gaps: with
    // slot 7 absent, cells 0 to 6 exist and still match their catalogue positions.
    if (i >= static_cast<int>(listPosition.size()) || !listPosition[i].Get()) {
      sluice::LogWarning("skins: no slot for skin " + std::to_string(i) + "; left out");
      break;
    }
    sluice::GameObject* object = engine().Instantiate(ui_SkinElement, listPosition[i].Get());
    UI_SkinElement* cell = object ? object->GetComponent<UI_SkinElement>() : nullptr;
    if (!cell) {
      sluice::LogWarning("skins: the cell template " + ui_SkinElement + " has no UI_SkinElement");
      // The instance is useless without its cell component. The loop ends too, since the remaining
      // cells would come from the same template.
      if (object) engine().Destroy(object);
      break;
    }
    object->name = "skin" + std::to_string(i);
    object->transform().localPosition = {0, 0, 0};
    cell->SetUpdateData(i, this, skins[i].nameItem);
    listElement.push_back(cell);
  }
}

void UI_ChooseSkin::ShowLayer() {
  AbsUICanvas::ShowLayer();
  UpdateState();
  // Hiding the layer ended the routine with its object: each showing starts it again.
  StopCoroutine(demoRoutine_);
  demoRoutine_ = StartCoroutine(I_ChangeSkinOverTime());
}

void UI_ChooseSkin::UpdateState() {
  UserProfileController* profile = services.profile;
  if (!profile || !services.catalogue) return;
  const auto& skins = services.catalogue->listDataSkin;
  const int chosen = profile->dataPlayer.currentChooseSkinIndex;
  // Goes by the number of cells, which can be smaller than the number of skins when slots ran out.
  for (int i = 0; i < static_cast<int>(listElement.size()); ++i)
    listElement[i]->SetState(profile->IsUnlockThisSkin(skins[i].id), chosen == i);
  const int owned = profile->GetAmountSkinUnlocked();
  const bool all = owned >= static_cast<int>(skins.size());
  // An empty price also disables the unlock button below, and the label keeps its former text.
  const std::optional<int> nextPrice = Ledger::NextSkinPrice(services);
  if (auto* price = txtPriceBuyRandom.Get()) {
    price->gameObject().SetActive(!all);
    if (nextPrice) price->text = std::to_string(*nextPrice);
  }
  if (auto* done = objTextUnlockedAll.Get()) done->SetActive(all);
  if (auto* b = btnUnlockRandom.Get()) b->interactable = !all && nextPrice;
  if (sluice::SkeletonGraphic* demo = skeletonGraphicDemo.Get()) {
    // Changing a skin leaves the slots' old attachments in place, so they are reset to the setup
    // pose for the new skin to show; UpdateNow applies it at once.
    demo->SetSkin(SkinName(chosen));
    demo->SetSlotsToSetupPose();
    demo->UpdateNow();
  }
}

// Expects an owned skin; SetState sees to that by leaving only owned, unchosen cells open to taps.
void UI_ChooseSkin::OnClickSelect(int index) {
  if (UserProfileController* profile = services.profile) profile->UpdateBaseItem(USER_DATA_SIMPLE::CURRENT_SKIN_INDEX, index);
  UpdateState();
}

void UI_ChooseSkin::OnClickBuyRandom() {
  AudioAssistant::Shot(NameSound::UI_Touch);
  const std::optional<int> price = Ledger::NextSkinPrice(services);
  if (!price) return;
  // A balance equal to the price is enough.
  if (services.profile->dataPlayer.diamond < *price) {
    UICanvasPopup::OpenPopup(sluice::Tr("common.oops"), sluice::Tr("skip.notEnough"), true, false);
    return;
  }
  // A null result means nothing was bought, and the layer stays as it was.
  const ShopDataSkin* won = Ledger::BuyRandomSkin(services);
  if (!won) return;
  UpdateState();
  // The reveal takes its number from the current skin and its name from the won one, so it relies
  // on the purchase having made the won skin current.
  const int index = services.profile->dataPlayer.currentChooseSkinIndex;
  if (SkinReveal* show = reveal.Get()) show->Play(index, won->nameItem);
  else if (sluice::UIParticleEffect* fx = congratulationFx.Get()) fx->Play();
}

// Suppose plays() is 2 when the wait starts and a reveal begins 3 seconds in. After 4 seconds the
// routine waits for the phase to return to None, finds 3 instead of 2 and waits another 4 seconds
// before changing the demo. The count is needed because a reveal of 0.45 + 2.4 seconds can begin
// and end inside one wait, where the phase alone would not show it.
sluice::Routine UI_ChooseSkin::I_ChangeSkinOverTime() {
  const SkinReveal* show = reveal.Get();
  for (;;) {
    ChangeDemo();
    // A character revealed meanwhile has the stage until its reveal ends, and keeps it for a whole turn after.
    int seen = 0;
    do {
      seen = show ? show->plays() : 0;
      co_await sluice::WaitForSeconds{4};
      if (show && show->phase() != SkinReveal::Phase::None)
        co_await sluice::WaitUntil{[show] { return show->phase() == SkinReveal::Phase::None; }};
    } while (show && show->plays() != seen);
  }
}

void UI_ChooseSkin::ChangeDemo() {
  sluice::SkeletonGraphic* demo = skeletonGraphicDemo.Get();
  const UserProfileController* profile = services.profile;
  const auto& assets = resource.listDataAssetSkin;
  if (!demo || !profile || assets.empty()) return;
  // A uniform pick among the looks other than the current one, so that every turn shows a change.
  const int animations = std::max<int>(1, static_cast<int>(listAnimationDemo.size()));
  const int looks = static_cast<int>(assets.size()) * animations;
  const int current = demoAsset_ < 0 ? -1 : demoAsset_ * animations + demoAnimation_;
  // Looks are numbered skeleton by skeleton. With 3 skeletons and 4 animations there are 12, and
  // skeleton 1 with animation 2 is number 6. The draw then covers 0 to 10, and results from 6 up
  // move one along: 5 stays 5, while 6 becomes 7, which is skeleton 1 with animation 3.
  int look = sluice::Random::Effects().Range(0, current < 0 || looks == 1 ? looks : looks - 1);
  if (current >= 0 && looks > 1 && look >= current) ++look;
  demoAsset_ = look / animations;
  demoAnimation_ = look % animations;
  demo->LoadSkeletonData(assets[demoAsset_]);
  // Only the skeleton and the animation vary; the demo goes on wearing the chosen skin.
  demo->initialSkinName = SkinName(profile->dataPlayer.currentChooseSkinIndex);
  demo->Initialize(true);
  if (!listAnimationDemo.empty()) demo->SetAnimation(listAnimationDemo[demoAnimation_], true);
  ++demoChanges_;
}

// Reports the first active skins layer and any reveal in progress, even one on another layer.
// Either part may be null alone, for instance when the demo has no skeleton yet; layerShown tells
// that case from having no layer on screen.
nlohmann::json UI_ChooseSkin::Snapshot() {
  sluice::Engine& engine = sluice::Engine::Get();
  nlohmann::json demo = nullptr, shown = nullptr;
  bool layerShown = false;
  for (UI_ChooseSkin* layer : engine.FindObjectsOfType<UI_ChooseSkin>()) {
    if (!layer->gameObject().activeInHierarchy()) continue;
    layerShown = true;
    sluice::SkeletonGraphic* graphic = layer->skeletonGraphicDemo.Get();
    if (!graphic || !graphic->skeleton()) break;
    const sluice::TrackEntry* track = graphic->state() ? graphic->state()->GetCurrent(0) : nullptr;
    demo = {{"skeleton", graphic->skeletonData},
            {"skin", graphic->skeleton()->SkinName()},
            {"animation", track ? nlohmann::json(track->animationName) : nlohmann::json(nullptr)},
            {"changes", layer->demoChanges_}};
    break;
  }
  for (const SkinReveal* show : engine.FindObjectsOfType<SkinReveal>())
    if (show->gameObject().activeInHierarchy() && show->phase() != SkinReveal::Phase::None)
      shown = {{"phase", ToString(show->phase())}, {"skin", show->skin()}};
  if (!layerShown && shown.is_null()) return nullptr;
  return {{"demo", demo}, {"reveal", shown}};
}

void UI_ChooseSkin::Deserialize(sluice::FieldReader& r) {
  AbsUICanvas::Deserialize(r);
  r.Field("listPosition", listPosition);
  r.Field("ui_SkinElement", ui_SkinElement);
  // Content lists the skeletons as a plain field of the layer, although they are kept inside
  // resource here.
  r.Field("listDataAssetSkin", resource.listDataAssetSkin);
  r.Field("btnClose", btnClose);
  r.Field("btnUnlockRandom", btnUnlockRandom);
  r.Field("txtPriceBuyRandom", txtPriceBuyRandom);
  r.Field("objTextUnlockedAll", objTextUnlockedAll);
  r.Field("listBaseUserData", listBaseUserData);
  r.Field("congratulationFx", congratulationFx);
  r.Field("skeletonGraphicDemo", skeletonGraphicDemo);
  r.Field("listAnimationDemo", listAnimationDemo);
  r.Field("reveal", reveal);
}
