#pragma once
// Chapter 2's script: the right hand shorts out at quest 2 and stays broken, its launcher
// sparking, until the hand machine's green hand replaces it at quest 14. Sounds, hands and the
// interstitial flag come from the chapter file; the broken hand's shot and the error effect,
// which the file cannot describe, are done here.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/Json.h"
#include "game/core/ChapterController.h"

class Chap2Controller : public ChapterController {
public:
    Chap2Controller() : ChapterController("Chap2Controller", {4, 7, 8, 9}) {}
    eng::Ref<eng::GameObject> fxError;  // sparks over the broken right launcher

    static void Describe(eng::TypeBuilder<Chap2Controller>& t);

    void OnInitQuest(int indexQuest) override;
    void OnQuestInteract(int indexQuest) override;

    static constexpr int kBreakQuest = 2;  // the right hand breaks on entering it

private:
    // Shows the error effect, riding on the right launcher so it sparks where the hand was.
    void ShowError();
};
