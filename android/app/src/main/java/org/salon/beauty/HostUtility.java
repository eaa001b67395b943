package org.salon.beauty;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.ContentResolver;
import android.content.ContentValues;
import android.content.Intent;
import android.net.Uri;
import android.os.Build;
import android.os.Environment;
import android.provider.MediaStore;
import android.util.Log;
import android.widget.Toast;

import androidx.core.content.FileProvider;

import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.text.SimpleDateFormat;
import java.util.Date;
import java.util.Locale;

/**
 * The game's calls into the app, every one a static method without arguments called on the
 * game's thread (SDL's thread, not the UI thread): advertisements, the exit alert and the
 * screenshot's folder and hand-over. Anything that touches views is posted to the UI thread.
 * Names and signatures are the bridge's: a renamed method is silently never called.
 */
public final class HostUtility {
    private static final String TAG = "salon";
    private static final String GALLERY_FOLDER = "Beauty Salon";

    /** The path last handed out by getSDPictures: the picture that save, share and e-mail mean. */
    private static volatile String lastPicture = "";

    private HostUtility() {}

    // ---- advertisements ----

    /** "showAdmobJNI" "()V": the banner; ADBannerManager reports when it is on screen. */
    public static void showAdmobJNI() {
        onUi(activity -> SalonActivity.ads().showBanner(activity));
    }

    /** "hideAdmobJNI" "()V". */
    public static void hideAdmobJNI() {
        onUi(activity -> SalonActivity.ads().hideBanner(activity));
    }

    /** "showChartBoostJNI" "()V": an interstitial. */
    public static void showChartBoostJNI() {
        onUi(activity -> SalonActivity.ads().showInterstitial(activity));
    }

    /** "showAdmobInterstitialAdJNI" "()V": an interstitial of the other network. */
    public static void showAdmobInterstitialAdJNI() {
        onUi(activity -> SalonActivity.ads().showOtherInterstitial(activity));
    }

    // ---- the exit alert ----

    /** "showMessage" "()V": the back key asks whether to leave. */
    public static void showMessage() {
        onUi(activity -> new AlertDialog.Builder(activity)
                                 .setMessage("Do you want to leave the salon?")
                                 .setNegativeButton("Stay", null)
                                 .setPositiveButton("Leave", (dialog, which) -> activity.finish())
                                 .show());
    }

    // ---- the screenshot ----

    /**
     * "getSDPictures" "()Ljava/lang/String;": the full path the game writes its next picture
     * to, in the app's own picture folder (no permission needed). "" when there is none; the
     * game then writes nothing.
     */
    public static String getSDPictures() {
        Activity activity = SalonActivity.getInstance();
        if (activity == null) return "";
        File folder = activity.getExternalFilesDir(Environment.DIRECTORY_PICTURES);
        if (folder == null || !(folder.isDirectory() || folder.mkdirs())) return "";
        String stamp = new SimpleDateFormat("yyyyMMdd-HHmmss", Locale.ROOT).format(new Date());
        File picture = new File(folder, "salon-" + stamp + ".png");
        for (int n = 2; picture.exists(); ++n) {
            picture = new File(folder, "salon-" + stamp + "-" + n + ".png");
        }
        lastPicture = picture.getAbsolutePath();
        return lastPicture;
    }

    /** "savePrintScreen" "()V": the last picture goes into the device's gallery. */
    public static void savePrintScreen() {
        final String path = lastPicture;
        final Activity activity = SalonActivity.getInstance();
        if (activity == null || path.isEmpty()) return;
        new Thread(() -> {
            boolean saved = copyToGallery(activity.getContentResolver(), new File(path));
            activity.runOnUiThread(() -> Toast.makeText(activity,
                    saved ? "The picture is in your gallery." : "The picture could not be saved.",
                    Toast.LENGTH_SHORT).show());
        }, "salon-save").start();
    }

    /** "sharePrintScreen" "()V": offers the last picture to other apps. */
    public static void sharePrintScreen() {
        onUi(activity -> {
            Uri picture = pictureUri(activity);
            if (picture == null) return;
            Intent send = new Intent(Intent.ACTION_SEND)
                                  .setType("image/png")
                                  .putExtra(Intent.EXTRA_STREAM, picture)
                                  .addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
            activity.startActivity(Intent.createChooser(send, null));
        });
    }

    /** "sendEmailPrintScreen" "()V": the last picture in a new e-mail, after a grown-up check. */
    public static void sendEmailPrintScreen() {
        onUi(activity -> askGrownUp(activity, () -> {
            Uri picture = pictureUri(activity);
            if (picture == null) return;
            Intent mail = new Intent(Intent.ACTION_SEND)
                                  .setType("image/png")
                                  .putExtra(Intent.EXTRA_SUBJECT, "My Beauty Salon look")
                                  .putExtra(Intent.EXTRA_STREAM, picture)
                                  .addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
            mail.setSelector(new Intent(Intent.ACTION_SENDTO, Uri.parse("mailto:")));
            try {
                activity.startActivity(mail);
            } catch (android.content.ActivityNotFoundException e) {
                Toast.makeText(activity, "No e-mail app is set up.", Toast.LENGTH_SHORT).show();
            }
        }));
    }

    // ---- helpers ----

    private interface UiWork {
        void run(Activity activity);
    }

    private static void onUi(UiWork work) {
        final Activity activity = SalonActivity.getInstance();
        if (activity != null) activity.runOnUiThread(() -> work.run(activity));
    }

    /** The last picture as a content URI other apps may read (the app's FileProvider). */
    private static Uri pictureUri(Activity activity) {
        File picture = new File(lastPicture);
        if (lastPicture.isEmpty() || !picture.isFile()) return null;
        return FileProvider.getUriForFile(
                activity, activity.getPackageName() + ".pictures", picture);
    }

    /** A question a small child cannot answer; `then` runs on the right answer. */
    private static void askGrownUp(Activity activity, Runnable then) {
        final String[] answers = {"54", "56", "63"};
        new AlertDialog.Builder(activity)
                .setTitle("For grown-ups: what is 7 x 8?")
                .setItems(answers, (dialog, which) -> {
                    if (which == 1) then.run();
                })
                .setNegativeButton("Cancel", null)
                .show();
    }

    private static boolean copyToGallery(ContentResolver resolver, File picture) {
        if (!picture.isFile()) return false;
        ContentValues values = new ContentValues();
        values.put(MediaStore.Images.Media.DISPLAY_NAME, picture.getName());
        values.put(MediaStore.Images.Media.MIME_TYPE, "image/png");
        if (Build.VERSION.SDK_INT >= 29) {
            values.put(MediaStore.Images.Media.RELATIVE_PATH,
                    Environment.DIRECTORY_PICTURES + "/" + GALLERY_FOLDER);
            values.put(MediaStore.Images.Media.IS_PENDING, 1);
        }
        Uri target = resolver.insert(MediaStore.Images.Media.EXTERNAL_CONTENT_URI, values);
        if (target == null) return false;
        try (InputStream in = new FileInputStream(picture);
                OutputStream out = resolver.openOutputStream(target)) {
            if (out == null) throw new IOException("no output stream for " + target);
            byte[] buffer = new byte[64 * 1024];
            int n;
            while ((n = in.read(buffer)) > 0) out.write(buffer, 0, n);
        } catch (IOException e) {
            Log.e(TAG, "cannot copy " + picture + " to the gallery", e);
            resolver.delete(target, null, null);
            return false;
        }
        if (Build.VERSION.SDK_INT >= 29) {
            values.clear();
            values.put(MediaStore.Images.Media.IS_PENDING, 0);
            resolver.update(target, values, null, null);
        }
        return true;
    }
}
