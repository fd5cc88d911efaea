// Panels of the online services: the analytics consent question (on the kept object
// "Analytics"), the leaderboard panel of the win panel, the top-ten panel and the bug-report
// form of the pause panel.
#pragma once

class Analytics;
class CanvasGame;
class RatingGPbutton;
class CanvasSendBugs;

// Finds the kept object "Analytics" or makes it with its consent question; the component
// starts the analytics service on the next frame.
Analytics& ensureAnalytics();

// Adds the leaderboard panel to the win panel of "CanvasGame" (sign-in and leaderboard
// pictures, the score button "SendGPButton", the busy indicator and the message bubble), with
// the sign-in form and the top-ten panel over it.
RatingGPbutton& buildRatingPanel(CanvasGame& game);

// Makes the bug-report form in the pause panel's `canvasBugs` slot of "CanvasGame", and the
// pause panel's button that opens it.
CanvasSendBugs& buildSendBugs(CanvasGame& game);
