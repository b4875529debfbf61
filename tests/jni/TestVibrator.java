// A vibrator with the device's method names and signatures that writes every
// call it receives, with its arguments, to a journal the test reads back.
public class TestVibrator {
    public static StringBuilder journal = new StringBuilder();
    // Throw the device's refusal from every vibrate call.
    public static boolean refuse = false;
    public static boolean present = true;

    public void vibrate(long milliseconds) {
        if (refuse) throw new SecurityException("Requires VIBRATE permission");
        journal.append("vibrate(long) ").append(milliseconds).append('\n');
    }

    public void vibrate(long[] pattern, int repeat) {
        if (refuse) throw new SecurityException("Requires VIBRATE permission");
        journal.append("vibrate(long[],int) ").append(java.util.Arrays.toString(pattern)).append(' ').append(repeat)
               .append('\n');
    }

    // Not on the device: a caller that picks it has the wrong signature.
    public void vibrate(int milliseconds) {
        journal.append("vibrate(int) ").append(milliseconds).append('\n');
    }

    public void cancel() { journal.append("cancel()\n"); }

    public boolean hasVibrator() {
        journal.append("hasVibrator()\n");
        return present;
    }

    public static String take() {
        String s = journal.toString();
        journal.setLength(0);
        return s;
    }

    public static void reset(String activityMode, boolean refuseCalls, boolean hasOne) {
        TestActivity.mode = activityMode;
        refuse = refuseCalls;
        present = hasOne;
        journal.setLength(0);
    }
}
