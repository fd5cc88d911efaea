// Panels of the online services: the analytics consent question (on the kept object
// "Analytics"), the leaderboard panel of the win panel, the top-ten panel and the bug-report
// form of the pause panel.
#pragma once

class Analytics;

// Finds the kept object "Analytics" or makes it with its consent question; the component
// starts the analytics service on the next frame.
Analytics& ensureAnalytics();
