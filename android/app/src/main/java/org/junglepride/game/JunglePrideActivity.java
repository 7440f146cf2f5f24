// The game's activity: SDL's activity does the window, input, sound and the app's life cycle;
// this one names the native libraries to load and keeps the screen on while playing.
package org.junglepride.game;

import android.os.Bundle;
import android.view.WindowManager;

import org.libsdl.app.SDLActivity;

public class JunglePrideActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        // c++_shared first: SDL and the game are both built against the NDK's shared C++ library.
        return new String[] {"c++_shared", "SDL2", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
    }
}
