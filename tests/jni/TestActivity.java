// The activity side of the vibration bridge test: hands out the test vibrator
// as the "vibrator" service, or what a failing device would hand out.
public class TestActivity {
    // "normal", "no-service" (null), "wrong-service" (an object without the
    // vibrator's methods).
    public static String mode = "normal";

    public Object getSystemService(String name) {
        TestVibrator.journal.append("getSystemService ").append(name).append('\n');
        if (mode.equals("no-service") || !name.equals("vibrator")) return null;
        if (mode.equals("wrong-service")) return "not a vibrator";
        return new TestVibrator();
    }
}
