package salontest;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

/**
 * The only class on the test VM's class path. It loads the test host classes through a class
 * loader of their own, and the native library from inside that loader, the way an Android
 * application's classes and its library are loaded apart from the system's classes. A thread
 * that native code attaches then cannot see the host classes through FindClass, as on a phone.
 */
public final class JniLauncher {
    private JniLauncher() {}

    /** Returns the class loader of the host classes, after the library was loaded through it. */
    public static ClassLoader open(String hostClasses, String library) throws Exception {
        URL[] path = {new File(hostClasses).toURI().toURL()};
        URLClassLoader loader = new URLClassLoader(path, JniLauncher.class.getClassLoader());
        Class<?> harness = Class.forName("org.salon.beauty.test.Harness", true, loader);
        harness.getMethod("loadLibrary", String.class).invoke(null, library);
        return loader;
    }
}
