// The page functions the game calls (web/platform_web.cpp); they hand over to sluice-page.js.
mergeInto(LibraryManager.library, {
  // SDL's audio looks these two up only at run time (the first tap resumes the browser's audio context
  // through one, the sound callback runs through the other), so they are linked in from here.
  sluice_page_first_frame__deps: ['$autoResumeAudioContext', '$dynCall'],
  sluice_page_first_frame: function () {
    if (Module.sluiceFirstFrame) Module.sluiceFirstFrame();
  },
  sluice_page_ended: function (exitCode) {
    if (Module.sluiceEnded) Module.sluiceEnded(exitCode);
  },
});
