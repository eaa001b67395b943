// The application: what the platform calls at launch and when the app goes to the background
// or comes back. One instance per process, made by the platform's entry (the phone's native
// initialisation, or the desktop and headless boot).
#pragma once

class AppDelegate {
  public:
    AppDelegate();
    ~AppDelegate();

    // 60 frames a second, then the logo screen as the first scene. Returns true when the game
    // is running.
    bool applicationDidFinishLaunching();
    // Holds the frame loop; sound is left alone.
    void applicationDidEnterBackground();
    // Restarts the frame loop.
    void applicationWillEnterForeground();

    // The instance, or nullptr before it is made.
    static AppDelegate* getInstance() { return instance_; }

  private:
    static AppDelegate* instance_;
};
